// SPDX-License-Identifier: Apache-2.0
// Phase 3's round from start to end: the thought bubble with the wanted kind, the groups becoming
// operands, the answer buttons, and the toy box opening and closing.
#include "game/phases/phase3/Phase_3.h"

#include <utility>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/SoundAction.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// Runs a round as a chain of steps linked by member state. create_thinking_item draws currentKind,
// which selects the bubble here and the rows in Done_item_point. display_popup files each
// groupCount under the operand that operandIndex points to; once all groups are in, it adds them
// into sumTotal and NumberBoardsdisplay deals the answers. play_digit_sound later schedules
// box_open, which schedules box_close. restart_level resets the counters before the next bubble
// opens.
const engine::Vec2 kOffScreen(10000, 10000);

constexpr const char* kCountVoices[4] = {
    "LET'S COUNT THE OBJECTS.mp3",
    "TIME TO COUNT NOW .mp3",
    "TIME TO COUNT THE OBJECTS.mp3",
    "COUNT THE OBJECTS.mp3",
};

} // namespace

void Phase_3::create_thinking_item() {
    audio::engine().playEffect("window pop up open.mp3");
    setTouchEnabled(false);
    // The bubble needs 1 s to grow, so it has reached full size before this timer gives touch
    // back.
    scheduleOnce([this](float) { set_touch(); }, 1.5f, "set_touch");

    boy->setTimeScale(0.7f);
    boy->setToSetupPose();
    boy->clearTrack(0);
    boy->addAnimation(0, "Up_Eb", false);
    boy->addAnimation(0, "Idle", true);

    // Kind 4, the balls, joins the draw only in three-term rounds, because the two-term
    // arrangements leave every ball off screen.
    currentKind = 1 + engine::randomIndex(threeTerms ? 4 : 3);

    switch (currentKind) {
    case 1:
        bubbleToys[0]->setTexture(game::fileName("ph3_Item%d.png", toyPicture));
        audio::engine().playEffect(game::fileName("random_sound%d.mp3", toyPicture));
        break;
    case 2:
        bubbleToys[1]->setTexture(game::fileName("ph3_Item%d.png", blockPicture));
        audio::engine().playEffect("random_sound4.mp3");
        break;
    case 3:
        audio::engine().playEffect("random_sound3.mp3");
        break;
    default:
        audio::engine().playEffect("random_sound5.mp3");
        break;
    }

    engine::Sprite* bubble = thoughtBubbles[currentKind - 1];
    // A bubble closed half-way through a hop would start the next round that much higher.
    bubble->stopAllActions();
    bubble->setPosition(designX(156), designY(427));
    bubble->setScale(0);
    bubble->runAction(engine::EaseElasticInOut::create(engine::ScaleTo::create(1, designScale()), 1));
    // Runs beside the growth, but its 2 s delay keeps the first hop until the bubble is full size.
    // Each hop has zero displacement, so it lands where it began and the bubble does not drift.
    bubble->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(2), engine::JumpBy::create(2, engine::Vec2(0, 0), 3, 1))));
}

void Phase_3::reset_think_bubble() {
    // Limits the closing sound to once a round, while the group size below is spoken on every
    // call.
    if (!bubbleClosed) {
        bubbleClosed = 1;
        audio::engine().playEffect("window pop up close.mp3");
    }
    audio::engine().playEffect(game::fileName("sound_%d.mp3", groupCount));
    // restart_level holds currentKind at 0 until a new bubble opens, and 0 would index
    // thoughtBubbles at -1.
    if (currentKind < 1 || currentKind > 4) return;
    engine::Sprite* bubble = thoughtBubbles[currentKind - 1];
    bubble->stopAllActions();
    bubble->runAction(engine::EaseElasticInOut::create(engine::ScaleTo::create(1, 0), 1));
}

void Phase_3::display_popup() {
    int terms = termCount();
    // Moving operandIndex on means that a later Done_item_point looks at the next slot. Two-term
    // rounds fill firstOperand, then lastOperand; with three terms secondOperand comes between.
    if (operandIndex == 0) {
        operandIndex = 1;
        firstOperand = groupCount;
        return;
    }
    if (terms == 3 && operandIndex == 1) {
        operandIndex = 2;
        secondOperand = groupCount;
        return;
    }
    lastOperand = groupCount;
    count_objects();
    if (groupsTaken == terms) {
        // Groups of 3, 2 and 4 give 9. A two-term sum leaves secondOperand out, since it may still
        // hold a number from an earlier round.
        sumTotal = terms == 3 ? firstOperand + secondOperand + lastOperand : firstOperand + lastOperand;
        NumberBoardsdisplay();
    }
    // Only the kind in play stays: its things stand in their rows.
    for (const ThingKind& k : thingKinds()) {
        if (k.kind == currentKind) continue;
        for (int i = 0; i < k.count; ++i)
            if (k.things[i]) k.things[i]->setPosition(kOffScreen);
    }
}

void Phase_3::count_objects() {
    boy->setToSetupPose();
    boy->clearTrack(0);
    boy->setTimeScale(0.8f);
    boy->addAnimation(0, "Hand_up_box", false);
    audio::engine().playEffect(kCountVoices[engine::randomIndex(4)]);
}

void Phase_3::GenerateRandomUniqueValueS(int count, int* values) {
    if (count <= 0 || !values) return;
    std::vector<int> work(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        work[i] = i;
    // Shuffles from the back: each pass fixes one end place and draws only from those not yet
    // fixed, so no value repeats. With count 3 and draws 0, 1, 0, {0, 1, 2} becomes {2, 1, 0}, and
    // the caller gets 3, 2, 1.
    for (int k = count; k >= 1; --k) {
        int j = engine::randomIndex(k);
        std::swap(work[k - 1], work[j]);
    }
    for (int i = 0; i < count; ++i)
        values[i] = work[i] + 1;
}

void Phase_3::showAnswerHint(int index) {
    engine::Vec2 p = answerButtons[index]->getPosition();
    hintLayer->TwoWayHintAnimation(1.5f, p.x + designX(50), p.y, p.x + designX(50), p.y - designY(30), 100,
                                   1);
}

void Phase_3::NumberBoardsdisplay() {
    int values[15];
    GenerateRandomUniqueValueS(15, values);
    engine::log("No_Total_VisibleBlk=%d", sumTotal);
    int n = answerMode == 2 ? 4 : 3;

    auto show = [this](int i, int value) {
        // The stored value, the picture and the button's tag change together, so replacing a
        // choice leaves no trace of the old number.
        choiceValues[i] = value;
        answerDigits[i]->setOpacity(255);
        answerDigits[i]->setTexture(game::fileName("Number_%d.png", value));
        answerButtons[i]->setTag(value);
        if (value == sumTotal && !hintShown) {
            hintShown = true;
            showAnswerHint(i);
        }
    };

    bool totalShown = false;
    for (int i = 0; i < n; ++i) {
        answerButtons[i]->runAction(engine::Spawn::create(engine::ScaleTo::create(1.5f, designScale()),
                                                          engine::RotateBy::create(1.5f, 720)));
        show(i, values[i]);
        if (values[i] == sumTotal) totalShown = true;
    }
    // Overwriting one button cannot create a duplicate, because the total was not among the
    // choices. With a total of 7 and choices 3, 11, 5, a draw of 1 gives 3, 7, 5.
    if (!totalShown) {
        engine::log("===>No_Total_VisibleBlk=%d", sumTotal);
        show(engine::randomIndex(n), sumTotal);
    }
}

void Phase_3::box_open() {
    audio::engine().playEffect("box open.mp3");
    box->setToSetupPose();
    box->setAnimation(0, "Open", false);
    scheduleOnce([this](float) { box_close(); }, 3, "box_close");
}

void Phase_3::box_close() {
    audio::engine().playEffect("box close.mp3");
    box->setToSetupPose();
    box->clearTrack(0);
    box->addAnimation(0, "Close", false);
    box->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                            SoundAction::create("tongue sound.mp3", 0.5f)));
    // Queued behind "Close" on the same track, so it starts once the lid animation is done.
    box->addAnimation(0, "Toung_Animation", false);
}
