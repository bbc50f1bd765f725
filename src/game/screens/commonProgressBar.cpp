// SPDX-License-Identifier: Apache-2.0
#include "game/app/LearningRecord.h"
#include "game/app/NodeNames.h"
#include "game/screens/commonProgressBar.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/PhaseLayer.h"
#include "game/app/ScreenRegistry.h"
#include "particles/ParticleSystem.h"

namespace {

/// One row of the step table: where the indicator stands, how full the bar is, and where the
/// step's particles burst (design x; none for the empty bar).
struct StepRow {
    // In the bar's own coordinates, because the indicator is a child of the bar and moves and
    // scales with it.
    float indicatorX;
    float fillPercent;
    float particleX;
};
// The index is the step count, 0 to 9. At step 3 the indicator stands at 158, the bar is 35
// percent full and the particles burst at design x 445.
constexpr StepRow kSteps[10] = {{13, 0, 0},     {58, 12, 343},  {108, 24, 391}, {158, 35, 445},
                                {208, 45, 490}, {253, 55, 535}, {302, 65, 587}, {351, 76, 636},
                                {399, 86, 683}, {448, 98, 736}};
// Must stay the last index of kSteps: the range checks in loading and stepping rely on it to keep
// reads inside the table.
constexpr int kLastStep = 9;
/// The indicator's y on the bar, whatever the step.
constexpr float kIndicatorY = 65;

/// The stored key of the current phase, or null when no phase 1..3 is current.
const char* progressKey() {
    // cur_level is read on each call, so the key follows the current phase. phase() also uses the
    // null result as its test for no phase.
    switch (cur_level) {
    case 1:
        return DoneValOfPhase1;
    case 2:
        return DoneValOfPhase2;
    case 3:
        return DoneValOfPhase3;
    default:
        return nullptr;
    }
}

} // namespace

// Builds the curtain, the bar with its indicator and fill, and the particles, then leaves the bar
// at the stored progress. Later steps start in increaseProgressValue, and the curtain is moved by
// levelChangeBefore and levelChangeAfter.
bool commonProgressBar::init() {
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Wide;
    setTouchEnabled(true);
    fillPercent = 0;
    indicatorX = 0;
    stepCount = 0;
    particleX = 0;

    if (isIphone5) {
        curtainSprite = engine::Sprite::create("Transition_I-Phone-Size-bg.png");
        curtainSprite->setPosition(designX(512) - I5_Width, designY(384) - designY(275));
    } else {
        curtainSprite = engine::Sprite::create("Transition_I-Pad-Size-BG.png");
        curtainSprite->setScaleX(designScaleX());
        curtainSprite->setScaleY(designScaleY());
        curtainSprite->setPosition(designX(512) - I5_Width, designY(384) - designY(285));
    }
    ZB_NAME(curtainSprite);
    addChild(curtainSprite, 500);
    // The lowered place of the curtain. Both curtain moves measure the raised place from it, so it
    // is taken once, before anything moves the sprite.
    curtainHome = curtainSprite->getPosition();

    barSprite = engine::Sprite::create("Progress-Bar.png");
    ZB_NAME(barSprite);
    barHome = engine::Vec2(designX(894), designY(727));
    barSprite->setPosition(barHome);
    barSprite->setScaleX(designScaleX() * 0.5f);
    barSprite->setScaleY(designScaleY() * 0.5f);
    addChild(barSprite, 1);

    indicatorSprite = engine::Sprite::create("Indicator.png");
    ZB_NAME(indicatorSprite);
    indicatorSprite->setPosition(13, kIndicatorY);
    barSprite->addChild(indicatorSprite, 1);

    fillTimer = engine::ProgressTimer::create(engine::Sprite::create("Progress-Bar_Green.png"));
    ZB_NAME(fillTimer);
    fillTimer->setType(engine::ProgressTimer::Type::Bar);
    fillTimer->setMidpoint(engine::Vec2(0, 1));
    fillTimer->setBarChangeRate(engine::Vec2(1, 0)); // fills from left to right
    fillTimer->setPercentage(0);
    fillTimer->setPosition(234, 22);
    barSprite->addChild(fillTimer, 100);

    // Needs the indicator and the fill timer to exist, since it places or animates both.
    loadTimeProgressValues();

    stepParticles = particles::ParticleSystem::create("Germs2.plist");
    ZB_NAME(stepParticles);
    stepParticles->setScale(designScale());
    addChild(stepParticles, 100);
    stepParticles->setVisible(false);

    // The banner shift is the phase's: this layer follows the phase's scale and applies no
    // request itself, so the phase and its overlay are shrunk exactly once.
    setPositionX(getPositionX() + I5_Width);
    return true;
}

// Shifts the bar left by what sticks out on the right: an edge at 1000 on a screen 960 wide moves
// it by 40. barHome moves too, because a step's flight ends there and would otherwise carry the
// bar back out.
void commonProgressBar::keepBarInView() {
    const float overflow = barSprite->getWorldBoundingBox().getMaxX() - My_ScreenSize.width;
    if (overflow <= 0) return;
    barHome.x -= overflow;
    barSprite->setPosition(barHome);
}

void commonProgressBar::restBarAt(engine::Vec2 home) {
    barHome = home;
    barSprite->setPosition(barHome);
}

void commonProgressBar::onBackKey() {
    audio::engine().stopAllEffects();
}

game::PhaseLayer* commonProgressBar::phase() const {
    if (progressKey() == nullptr) return nullptr;
    return dynamic_cast<game::PhaseLayer*>(getParent());
}

// Phase 1 shows the stored progress at once, while phases 2 and 3 slide to it from the empty bar.
void commonProgressBar::loadTimeProgressValues() {
    const char* key = progressKey();
    if (key == nullptr) {
        engine::log("commonProgressBar: no phase is current (cur_level %d); progress not read", cur_level);
    } else {
        stepCount = game::childStore().getIntegerForKey(key, 0);
    }
    // Count 0 and counts outside the table show the empty bar, with fillPercent still 0 from init.
    // An outside count is kept in stepCount: 12 then blocks further steps, and a negative one is
    // reset by advanceStep.
    if (stepCount >= 1 && stepCount <= kLastStep) {
        indicatorX = kSteps[stepCount].indicatorX;
        fillPercent = kSteps[stepCount].fillPercent;
    } else {
        if (stepCount != 0) engine::log("commonProgressBar: stored progress %d is outside 0..9", stepCount);
        indicatorX = kSteps[0].indicatorX;
    }

    const engine::Vec2 target(indicatorX, kIndicatorY);
    if (cur_level == 1 || key == nullptr) {
        indicatorSprite->setPosition(target);
        fillTimer->setPercentage(fillPercent);
    } else {
        // Whole tens of the count plus half a second: 0.5 s for every count the bar can show.
        float seconds = static_cast<float>(stepCount / 10) + 0.5f;
        indicatorSprite->runAction(
            engine::Sequence::create(engine::DelayTime::create(0), engine::MoveTo::create(seconds, target)));
        fillTimer->runAction(engine::Sequence::create(engine::DelayTime::create(0),
                                                      engine::ProgressTo::create(seconds, fillPercent)));
    }
}

// Moves only the numbers on, without drawing or storing. From count 3 it goes to 4 and takes 208,
// 45 and 490 from the table; at 9 it returns false and changes nothing.
bool commonProgressBar::advanceStep() {
    if (stepCount > kLastStep - 1) return false;
    if (stepCount < 0) {
        // A negative stored count would step outside the table: the step starts from the empty bar.
        engine::log("commonProgressBar: progress %d counts as 0", stepCount);
        stepCount = 0;
    }
    const StepRow& row = kSteps[stepCount + 1];
    ++stepCount;
    indicatorX = row.indicatorX;
    fillPercent = row.fillPercent;
    particleX = static_cast<int>(designX(row.particleX));
    return true;
}

void commonProgressBar::storeStepCount() {
    game::LearningRecord::progressReached(cur_level, stepCount);
    if (const char* key = progressKey()) {
        game::childStore().setIntegerForKey(key, stepCount);
        game::childStore().flush();
    }
}

// The timer's name is how storePendingStep finds a step that has not run yet.
void commonProgressBar::stepAfter(float seconds) {
    scheduleOnce([this](float) { increaseProgressValue(); }, seconds, "increaseProgressValue");
}

// Counts a step still waiting on its timer, without the animation. The timer is removed first so
// that the same step cannot be counted twice.
void commonProgressBar::storePendingStep() {
    if (!isScheduled("increaseProgressValue")) return;
    unschedule("increaseProgressValue");
    if (advanceStep()) storeStepCount();
}

void commonProgressBar::increaseProgressValue() {
    using namespace engine;
    // Checked before input is taken away: a full bar schedules no touchON here, so the phase would
    // stay locked.
    if (stepCount > kLastStep - 1) return;
    game::PhaseLayer* owner = phase();
    if (owner != nullptr) {
        owner->setTouchEnabled(false);
        owner->setBackKeyEnabled(false);
    }
    advanceStep();

    const float sx = designScaleX(), sy = designScaleY();
    barSprite->runAction(Sequence::create(
        Spawn::create(MoveTo::create(1, Vec2(designX(512), designY(384))),
                      ScaleTo::create(1, sx * 1, sy * 1)),
        DelayTime::create(1.7f),
        Spawn::create(MoveTo::create(1, barHome), ScaleTo::create(1, sx * 0.5f, sy * 0.5f))));
    indicatorSprite->runAction(
        Sequence::create(DelayTime::create(1.1f), MoveTo::create(0.5f, Vec2(indicatorX, kIndicatorY))));
    fillTimer->runAction(Sequence::create(DelayTime::create(1.1f), ProgressTo::create(0.5f, fillPercent)));

    scheduleOnce([this](float) { particleSet(); }, 1.5f, "particleSet");
    // A touchON still pending from the curtain would give input back mid-flight.
    unschedule("touchON");
    scheduleOnce([this](float) { touchON(); }, 4.0f, "touchON");

    // Stored as the animation starts, so leaving the phase during the flight does not lose the
    // step.
    storeStepCount();
}

void commonProgressBar::particleSet() {
    stepParticles->setVisible(true);
    stepParticles->setPosition(static_cast<float>(particleX), designY(379));
    // Restarts the burst, as the same particle system serves every step.
    stepParticles->resetSystem();
    audio::engine().playEffect("PARTICLE.mp3", false);
}

void commonProgressBar::touchON() {
    game::PhaseLayer* owner = phase();
    if (owner == nullptr) return;
    owner->setTouchEnabled(true);
    // Phase 1 rebuilds itself after a step, so its back key stays as it is.
    if (cur_level != 1) owner->setBackKeyEnabled(true);
}

// Raises the curtain at the start of a phase and holds back touch until touchON.
void commonProgressBar::levelChangeBefore() {
    using namespace engine;
    audio::engine().playEffect("Curtain UP.mp3", false);
    // A move still running would pull the curtain away from the place set below.
    curtainSprite->stopAllActions();
    const Vec2 raised = curtainHome + Vec2(0, designY(1500));
    if (cur_level == 1 && First_Time_Hint != 0) {
        // Phase 1 rebuilt for its next round: the curtain is already up.
        curtainSprite->setPosition(raised);
    } else {
        curtainSprite->setPosition(curtainHome);
        curtainSprite->runAction(MoveTo::create(3, raised));
    }
    if (game::PhaseLayer* owner = phase()) owner->setTouchEnabled(false);
    scheduleOnce([this](float) { touchON(); }, cur_level == 1 ? 3.0f : 8.0f, "touchON");
}

// Drops the curtain over the phase in 3 s and calls levelChange after the same 3 s, so the scene
// changes behind a closed curtain.
void commonProgressBar::levelChangeAfter() {
    using namespace engine;
    audio::engine().playEffect("Curtain Down.mp3", false);
    curtainSprite->stopAllActions();
    curtainSprite->setPosition(curtainHome + Vec2(0, designY(1500)));
    curtainSprite->runAction(MoveTo::create(3, curtainHome));
    scheduleOnce([this](float) { levelChange(); }, 3.0f, "levelChange");
    if (game::PhaseLayer* owner = phase()) {
        owner->setTouchEnabled(false);
        if (cur_level != 1) owner->setBackKeyEnabled(false);
    }
}

// Goes on only when isNextLvl is set, as the next-phase arrow does before the curtain falls. Phase
// 1 leads to 2 and 2 to 3; any other level stays where it is.
void commonProgressBar::levelChange() {
    if (!isNextLvl) return;
    const char* next = cur_level == 1 ? "Phase_2" : cur_level == 2 ? "Phase_3" : nullptr;
    if (next == nullptr) return;
    // The phases are found through the screen registry, where each registers its scene().
    engine::Scene* scene = game::makeScreen(next);
    if (scene == nullptr) {
        engine::log("commonProgressBar: no scene for %s", next);
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}
