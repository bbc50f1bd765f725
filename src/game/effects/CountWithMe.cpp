// SPDX-License-Identifier: Apache-2.0
#include "game/effects/CountWithMe.h"

#include <nlohmann/json.hpp>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"

namespace {
/// Where the hand waits between counts: far off screen.
const engine::Vec2 kAway(10000, 100000);
/// The pulse of a counted thing: this much bigger and back.
constexpr float kPulse = 1.2f, kPulseSeconds = 0.15f;
} // namespace

CountWithMe* CountWithMe::addTo(engine::Node* phase, int z) {
    CountWithMe* counter = engine::createAutoreleased<CountWithMe>();
    if (!counter->init()) return nullptr;
    counter->setName("countWithMe");
    phase->addChild(counter, z);
    return counter;
}

bool CountWithMe::init() {
    hand = engine::Sprite::create("Indication_Hand.png");
    hand->setName("countHand");
    hand->setScale(designScale());
    hand->setPosition(kAway);
    hand->setVisible(false);
    addChild(hand);
    return true;
}

bool CountWithMe::switchedOn() {
    return game::childStore().getBoolForKey(kSwitchKey, true);
}

void CountWithMe::setSwitchedOn(bool on) {
    game::childStore().setBoolForKey(kSwitchKey, on);
    game::childStore().flush();
}

void CountWithMe::newRound() {
    // Stops the counter's own actions first: this drops a count that is waiting or running, while
    // finish() stops only the hand's.
    stopAllActions();
    finish();
    m_wrongAnswers = 0;
}

void CountWithMe::wrongAnswer(float feedbackSeconds, std::function<std::vector<Step>()> steps,
                              const char* voiceFormat) {
    // Only the exact second mistake starts a count; a third or fourth in the round starts nothing.
    // The increment happens even with the switch off, so switching on after the second mistake has
    // no effect until newRound().
    if (++m_wrongAnswers != 2 || !switchedOn()) return;
    // Set before the feedback delay, so holdsAnswers() is true during the feedback as well as
    // during the count.
    m_holding = true;
    // The things are taken when the count starts: they may still be moving now.
    std::string format = voiceFormat;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(feedbackSeconds),
        engine::CallFunc::create([this, steps = std::move(steps), format] { count(steps(), format); })));
}

void CountWithMe::count(const std::vector<Step>& steps, const std::string& voiceFormat) {
    using namespace engine;
    std::vector<FiniteTimeAction*> actions;
    for (const Step& step : steps) {
        // The target points are fixed when the count starts, so a thing that moves later is not
        // followed. They are in the phase's space while the hand is the counter's child, which
        // agrees as long as the counter stays unmoved and unscaled in the phase.
        const Vec2 at = getParent()->convertToNodeSpace(
            step.thing->getParent()->convertToWorldSpace(step.thing->getPosition()));
        actions.push_back(CallFunc::create([this, at] {
            hand->stopAllActions();
            hand->runAction(MoveTo::create(kMoveSeconds, at));
        }));
        // The move runs on the hand, outside this sequence, so the sequence has to wait it out.
        // With 0.35 and 1.0 seconds, three numbers are said at about 0.35, 1.35 and 2.35, and
        // finish() runs at about 3.0.
        actions.push_back(DelayTime::create(kMoveSeconds));
        actions.push_back(CallFunc::create([this, step, at, voiceFormat] {
            hand->stopAllActions();
            hand->setPosition(at);
            pointAt(step, voiceFormat);
        }));
        actions.push_back(DelayTime::create(kStepSeconds - kMoveSeconds));
    }
    // Added even for an empty list, so that the hold on the answers is still released.
    actions.push_back(CallFunc::create([this] { finish(); }));
    if (!steps.empty()) {
        // The hand starts on the first thing, so its first move covers no distance.
        const Step& first = steps.front();
        hand->setPosition(getParent()->convertToNodeSpace(
            first.thing->getParent()->convertToWorldSpace(first.thing->getPosition())));
        hand->setVisible(true);
    }
    runAction(Sequence::create(actions));
}

void CountWithMe::pointAt(const Step& step, const std::string& voiceFormat) {
    using namespace engine;
    Node* thing = step.thing;
    // The pulse returns to the scale found here. Up and back take 0.3 seconds, so it is over
    // before the next number, even if the same thing comes twice.
    const float sx = thing->getScaleX(), sy = thing->getScaleY();
    thing->runAction(Sequence::create(ScaleTo::create(kPulseSeconds, sx * kPulse, sy * kPulse),
                                      ScaleTo::create(kPulseSeconds, sx, sy)));
    audio::engine().playEffect(game::fileName(voiceFormat.c_str(), step.number));
    if (trace::enabled())
        trace::emit("count", {{"number", step.number},
                              {"node", thing->getName()},
                              {"x", hand->getPositionX()},
                              {"y", hand->getPositionY()}});
}

void CountWithMe::finish() {
    hand->stopAllActions();
    hand->setPosition(kAway);
    hand->setVisible(false);
    m_holding = false;
}
