// SPDX-License-Identifier: Apache-2.0
// Phase 1's second half of a round: the number buttons rise, the child picks the total, the
// phase praises or encourages, and the round ends with a fresh scene (a progress step every
// third round).
#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/LearningRecord.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/effects/CountWithMe.h"
#include "game/effects/EntryEffects.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/SoundAction.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/screens/commonProgressBar.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;

// Runs the second half of a round: the number buttons slide up, a tap on the right number starts
// the celebration and a timer, and that timer ends the round by replacing the scene. tryCountPin
// schedules the rise when the last fallen pin is counted, and onTouchesBegan passes taps to
// tryAnswer. A wrong tap leaves the round open and hands the counted pins to countWithMe; a right
// one sets rightAnswered, which shuts tryAnswer for the rest of the round. Play_Score and
// First_Time_Hint are not members, so they carry over into the next round's fresh instance.
void Phase_1::Addtion_number_come() {
    // The layout follows the value formProgress returns, not the raw stored number: 3 gives two
    // buttons, 4 gives three.
    const int stored = game::EasierRounds::formProgress(game::childStore().getIntegerForKey(DoneValOfPhase1));
    // A button and its number are separate sprites, so both get the same target and duration to
    // travel as one.
    auto rise = [](Sprite* button, Sprite* number, float x) {
        const Vec2 to(xI(x), designY(80));
        button->runAction(MoveTo::create(0.9f, to));
        number->runAction(MoveTo::create(0.9f, to));
    };
    if (stored > 3) {
        rise(rightButton, rightNumber, 500);
        rise(wrongButtonB, wrongNumberB, 664);
        rise(wrongButtonA, wrongNumberA, 338);
        // The hand is aimed a little right of the right button: x 535 against 500 here, 627
        // against 600 in the two-button layout.
        if (First_Time_Hint == 1) hintLayers[2]->BlinkHint(Vec2(xI(535), designY(48)), 1.5f);
    } else {
        rise(wrongButtonA, wrongNumberA, 450);
        if (First_Time_Hint == 1) hintLayers[2]->BlinkHint(Vec2(xI(627), designY(48)), 1.5f);
        rise(rightButton, rightNumber, 600);
    }
    audio::engine().playEffect("Ph1_CLICK ON THE RIGHT NUMBER .mp3");
}

// Returns true when the touch was used, which keeps onTouchesBegan from trying the pins as well.
// addTouchTargets repeats these conditions, so a change here has to be made there too.
bool Phase_1::tryAnswer() {
    // Once the right answer is taken the round is over: its number sits in the frame, where a
    // further tap must not celebrate (and end the round) a second time.
    if (rightAnswered) return false;
    // While the pins are counted with the child, the buttons wait.
    if (countWithMe->holdsAnswers()) return false;

    if (rightNumber->getBoundingBox().containsPoint(touchLocation) &&
        scoreFrame->getNumberOfRunningActions() == 0) {
        rightAnswerTapped();
        return true;
    }
    // A wrong button takes the tap while it stands still: the phase encourages, and the button
    // wobbles in a little hop (the first) or shakes (the second).
    for (Sprite* button : {wrongButtonA, wrongButtonB}) {
        // A button that is still rising or still wobbling has a running action and is passed over,
        // so quick taps cannot stack wobbles.
        if (!button->getBoundingBox().containsPoint(touchLocation) ||
            button->getNumberOfRunningActions() != 0)
            continue;
        wrongTapped = true;
        audio::engine().stopEffect(voiceId);
        audio::engine().playEffect("Ph1_wrong tap.mp3");
        scheduleOnce([this](float) { appration_for_wrong_no(); }, 0.5f, "appration_for_wrong_no");
        if (button == wrongButtonA) {
            // Each pair turns 8 degrees one way and back, so the button ends at its starting
            // angle. Five pairs take 0.8 s and the hop 1 s, so the button refuses taps for 1 s.
            auto wobble = Sequence::create(EaseBounceOut::create(RotateBy::create(0.08f, -8)),
                                           EaseBounceOut::create(RotateBy::create(0.08f, 8)));
            button->runAction(
                Spawn::create(Repeat::create(wobble, 5), JumpBy::create(1.0f, Vec2(0, 0), 5, 1)));
        } else {
            EntryEffects::EntryAction(button, 1.0f, Shake);
        }
        wrongAnswerShown();
        return true;
    }
    return false;
}

void Phase_1::wrongAnswerShown() {
    // The button moves for 1 s; the encouragement may start 0.5 s after the tap and lasts at
    // most 2.08 s.
    constexpr float kFeedbackSeconds = 2.6f;
    countWithMe->wrongAnswer(
        kFeedbackSeconds,
        [this] {
            // The counted pins lie in the score frame's slots, dog's first: slot order.
            std::vector<CountWithMe::Step> steps;
            // Steps are numbered by their place in the list, not by pin index: with pins 0, 1 and
            // 3 counted, the boy's first pin gets number 3.
            for (int index = 0; index < 6; ++index) {
                if (!pinCounted[index]) continue;
                Sprite* pin = index < 3 ? dogPins[index] : boyPins[index - 3];
                steps.push_back({pin, static_cast<int>(steps.size()) + 1});
            }
            return steps;
        },
        "%d.mp3");
}

void Phase_1::rightAnswerTapped() {
    // Set before anything else, because tryAnswer and addTouchTargets both read it to refuse
    // further answers.
    rightAnswered = true;
    game::LearningRecord::roundEnded(1, !wrongTapped, countedPins);
    game::EasierRounds::roundEnded(!wrongTapped);
    const float s = designScale();
    audio::engine().stopEffect(voiceId);
    hintLayers[2]->HideHint();
    scheduleOnce([this](float) { appration_for_righ_no(); }, 0.9f, "appration_for_righ_no");

    // The right number can be tapped while the buttons are still rising, so the button's rise is
    // dropped before its pulse and exit start.
    rightButton->stopAllActions();
    rightButton->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f * s), ScaleTo::create(0.2f, s)));
    // The number reaches the frame after 0.9 s, just before the frame's own pulse begins at 1.0 s.
    rightNumber->runAction(MoveTo::create(0.9f, Vec2(xI(525), designY(659))));

    // The wait of 0.8 s lets the right button finish its 0.4 s pulse first. The slowest exit ends
    // at 0.8 + 0.9 = 1.7 s, well before chanje_phase runs at 3 s.
    auto away = [](Sprite* node, float seconds, Vec2 to) {
        node->runAction(
            Sequence::create(DelayTime::create(0.8f), EaseBackIn::create(MoveTo::create(seconds, to))));
    };
    away(rightButton, 0.9f, Vec2(xI(450), designY(-1500)));
    away(wrongButtonA, 0.5f, Vec2(xI(450), designY(-1500)));
    away(wrongNumberA, 0.9f, Vec2(designX(450), designY(-1500)));
    away(wrongButtonB, 0.5f, Vec2(xI(750), designY(-1500)));
    away(wrongNumberB, 0.5f, Vec2(xI(750), designY(-1500)));

    scoreFrame->runAction(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.2f, 1.2f * s), ScaleTo::create(0.2f, s)));

    dog->setAnimation(0, "Happy", false);
    dog->addAnimation(0, "Happy", false);
    runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("Ph1_dog.mp3", 0.36f),
                               DelayTime::create(0.9f), SoundAction::create("Ph1_dog.mp3", 0.36f)));
    dog->addAnimation(0, "idle_without_ball", true);

    // knockPins set this timer to repeat every 3 s; left running, it could break into the jumps
    // queued below.
    unschedule("random_animation_boy");
    boy->setAnimation(0, "Jump", false);
    boy->addAnimation(0, "Jump", false);
    runAction(Sequence::create(SoundAction::create("Ph1_kid hooray.mp3", 1.38f), DelayTime::create(0.5f),
                               SoundAction::create("Ph1_kid hooray.mp3", 1.38f)));
    boy->addAnimation(0, "Left_Eb", false);
    boy->addAnimation(0, "Idle", true);

    // The pulsing pins, rings and pointing hand all ask for the value 1, so 2 ends the guided
    // hints for later rounds.
    First_Time_Hint = 2;
    scheduleOnce([this](float) { chanje_phase(); }, 3.0f, "chanje_phase");

    audio::engine().playEffect(game::fileName("%d.mp3", countedPins));
}

void Phase_1::appration_for_righ_no() {
    if (randomIndex(5) != 0) return;
    static const char* const voices[8] = {"Ph1_WOW YOU CORRECT .mp3",
                                          "Ph1_SUPERB .mp3",
                                          "Ph1_ROCKING .mp3",
                                          "Ph1_VERY CLEVER .mp3",
                                          "Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3",
                                          "Ph1_YOU KNOW IT .mp3",
                                          "Ph1_EXCELLENT .mp3",
                                          "Ph1_GOOD JOB .mp3"};
    // The bound repeats the array size by hand, so the two have to change together.
    audio::engine().playEffect(voices[randomIndex(8)]);
}

void Phase_1::appration_for_wrong_no() {
    if (randomIndex(5) != 0) return;
    static const char* const voices[6] = {"Ph1_IT'S WRONG .mp3",        "Ph1_NO.mp3",
                                          "Ph1_THAT'S INCORRECT .mp3",  "Ph1_TRY AGAIN .mp3",
                                          "Ph1_A AW THAT'S WRONG .mp3", "Ph1_THAT IS NOT CORRECT .mp3"};
    audio::engine().playEffect(voices[randomIndex(6)]);
}

// With Play_Score at 0, two rounds raise it to 1 and 2 and move on at once; the third reaches 3,
// resets it to 0 and raises the progress bar.
void Phase_1::chanje_phase() {
    First_Time_Hint = 2;
    ++Play_Score;
    if (Play_Score >= 3) {
        Play_Score = 0;
        progressLayer->increaseProgressValue();
        // The progress layer belongs to this scene, so the replacement waits 4.8 s to let the
        // raised bar be seen.
        scheduleOnce([this](float) { replace_scene(); }, 4.8f, "replace_scene");
    } else {
        replace_scene();
    }
}

// Timers, actions and sounds stop first, and nextRoundFollows is called before Phase_1::scene()
// builds the next instance.
void Phase_1::replace_scene() {
    leaveScreen();
    game::EasierRounds::nextRoundFollows();
    Director::getInstance()->replaceScene(Phase_1::scene());
}

// The number is returned, not its button, because tryAnswer tests the tap against the number's
// box.
engine::Node* Phase_1::nextRightTap() const {
    return rightNumber;
}
