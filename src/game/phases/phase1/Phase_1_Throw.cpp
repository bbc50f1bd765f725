// SPDX-License-Identifier: Apache-2.0
// Phase 1's first half of a round: the throw, the falling pins, the hint request on the board,
// and the touch dispatcher that counts the fallen pins into the score frame.
#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/effects/CountWithMe.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/effects/SoundAction.h"
#include "game/phases/phase1/Phase_1.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

/// Where a counted pin and its fallen shadow hop to in the score frame (design units, before
/// the tall-phone inset), dog pins 0..2 then boy pins 0..2.
struct Slot {
    Vec2 pin, shadow;
};
// The slot belongs to the pin, not to the order of counting: dog pin 1 goes to (449, 231) even
// when it is counted first. tryCountPin uses the same index here and in pinCounted.
const Slot kSlots[6] = {
    {{449, 302}, {449, 285}}, {{449, 231}, {449, 215}}, {{450, 167}, {450, 150}},
    {{566, 366}, {564, 350}}, {{582, 269}, {582, 250}}, {{584, 200}, {584, 180}},
};

} // namespace

// The guard covers both kinds of throw: throwBalls(false) sets throwStarted itself, while a board
// tap sets it before it calls throwBalls(true).
void Phase_1::thorow_action() {
    // The timed throw and the first-play tap cancel each other's timer; a throw that has begun
    // is never started again.
    if (throwStarted) {
        engine::log("Phase_1: throw already started");
        return;
    }
    throwBalls(false);
}

// Queues the whole throw in one go as actions and timers that all count from this moment. The
// dog's pins fall at 2.0 s and the boy's later, so the two sides do not fall together.
void Phase_1::throwBalls(bool byTap) {
    // The board-tap branch of onTouchesBegan has already set throwStarted, cancelled the timer and
    // stopped the voice, so this part is for the other callers.
    if (!byTap) {
        // Only 0 moves on to 1. A value of 2 has to stay, or the guided hints would come back in
        // later rounds.
        if (First_Time_Hint == 0) First_Time_Hint = 1;
        throwStarted = 1;
        stop_animation_finger();
        unschedule("thorow_action");
        audio::engine().stopEffect(voiceId);
    }
    const float s = designScale();

    runAction(Sequence::create(DelayTime::create(1.0f), SoundAction::create("Ph1_ball throw.mp3", 0.36f)));
    dog->setAnimation(0, "ball_throw", false);
    dog->addAnimation(0, "idle_without_ball", true);
    // Show makes the ball visible at once, so a scale of 0 keeps it unseen until the ScaleTo step
    // at 1.4 s, when it leaves the dog.
    dogBall->setScale(0);
    // The ball waits 1.4 s, rolls until 2.4 s, rests 0.2 s and is gone at 3.6 s. The pins fall at
    // 2.0 s, when it has covered 0.6 of the way from y 400 to 70 and is near 202.
    dogBall->runAction(Sequence::create(
        Show::create(), MoveTo::create(0, Vec2(xI(220), designY(400))), DelayTime::create(1.4f),
        ScaleTo::create(0, s), MoveTo::create(1.0f, Vec2(xI(220), designY(70))), DelayTime::create(0.2f),
        MoveTo::create(1.0f, Vec2(xI(220), designY(-1500)))));

    runAction(Sequence::create(DelayTime::create(3.0f), SoundAction::create("Ph1_ball throw.mp3", 0.36f)));
    if (!byTap) {
        boy->clearTrack(0);
        boy->setToSetupPose();
    }
    boy->setAnimation(0, "Ball_Idle", false);
    boy->addAnimation(0, "Ball_Throw", false);
    boyBall->setScale(0);
    // The same pattern, later: the ball appears at 3.2 s, stops at 4.0 s, rests 0.2 s and has left
    // by 5.2 s.
    boyBall->runAction(Sequence::create(
        Show::create(), DelayTime::create(3.2f), ScaleTo::create(0, s),
        MoveTo::create(0, Vec2(xI(740), designY(330))), MoveTo::create(0.8f, Vec2(xI(740), designY(70))),
        DelayTime::create(0.2f), MoveTo::create(1.0f, Vec2(xI(740), designY(-1500)))));

    scheduleOnce([this](float) { Dog_Pin_Action(); }, 2.0f, "Dog_Pin_Action");
    scheduleOnce([this](float) { Boy_Pin_Action(); }, byTap ? 3.0f : 3.4f, "Boy_Pin_Action");
}

void Phase_1::Dog_Pin_Action() {
    knockPins(0);
}

void Phase_1::Boy_Pin_Action() {
    knockPins(1);
}

// Picks one side's arrays by reference and drops its first pins. The others keep their angle, and
// it is the angle that later tells tryCountPin which pins may be counted.
void Phase_1::knockPins(int side) {
    const bool isDog = side == 0;
    const int count = isDog ? dogCount : boyCount;
    std::array<Sprite*, 3>& pins = isDog ? dogPins : boyPins;
    std::array<Sprite*, 3>& shadows = isDog ? dogPinShadows : boyPinShadows;
    std::array<Sprite*, 3>& fallShadows = isDog ? dogPinFallShadows : boyPinFallShadows;
    const float sx = designScaleX(), sy = designScaleY();

    // A count of 2 drops pins 0 and 1 and leaves pin 2 standing; the second test keeps the index
    // inside the three-element arrays.
    for (int i = 0; i < count && i < 3; ++i) {
        Sprite* pin = pins[i];
        // The jump has no offset, so the pin lands where it stood. The turn has to end at exactly
        // 90, because tryCountPin and addTouchTargets compare the rotation with 90 to recognise a
        // fallen pin.
        pin->runAction(Spawn::create(JumpBy::create(0.5f, Vec2(0, 0), 80, 1), RotateTo::create(0.5f, 90)));
        // The standing shadow gives way to the fallen one at 0.5 s, the moment the pin lands.
        shadows[i]->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
        fallShadows[i]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));

        // The cheer and the fall sound are started once per fallen pin, on top of one another.
        if (isDog) {
            // setAnimation replaces what is on the track, so several pins still leave one queue of
            // two cheers and an idle, unlike the sounds, which add up.
            dog->setAnimation(0, "Happy", false);
            dog->addAnimation(0, "Happy", false);
            runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("Ph1_dog.mp3", 0.36f),
                                       DelayTime::create(0.9f), SoundAction::create("Ph1_dog.mp3", 0.36f)));
            dog->addAnimation(0, "idle_without_ball", true);
            audio::engine().playEffect("Ph1_objects fall down.mp3");
            runAction(Sequence::create(DelayTime::create(2.0f),
                                       SoundAction::create("Ph1_TIME TO COUNT.mp3", 1.38f)));
        } else {
            boy->setAnimation(0, "Jump", false);
            boy->addAnimation(0, "Jump", false);
            runAction(Sequence::create(SoundAction::create("Ph1_kid hooray.mp3", 1.38f),
                                       DelayTime::create(0.5f),
                                       SoundAction::create("Ph1_kid hooray.mp3", 1.38f)));
            scheduleOnce([this](float) { random_exp_sound_boy(); }, 0.1f, "random_exp_sound_boy");
            audio::engine().playEffect("Ph1_objects fall down.mp3");
            // This timer repeats until rightAnswerTapped unschedules it or the screen is left.
            schedule([this](float) { random_animation_boy(); }, 3.0f, "random_animation_boy");
        }
        particleLayer->ResetParticle(false, pin->getPosition(), 0.1f);

        // The pulse is endless and runs beside the fall; tryCountPin ends it when the pin is
        // counted.
        if (First_Time_Hint == 1) {
            pin->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.1f * sx, 1.1f * sy),
                                                                  ScaleTo::create(0.3f, sx, sy))));
            hintLayers[side]->RoundHint(pin->getPosition(), 0.9f);
        }
    }
}

void Phase_1::random_hint_vocal() {
    // The id is kept so that the next tap can cut the hint short.
    voiceId = audio::engine().playEffect(randomIndex(2) == 0 ? "Ph1_HINT 1.mp3" : "Ph1_HINT 2.mp3");
}

// A bounding box is given in the space of the node's parent, so the touch goes from the phase to
// world space and then into the monkey's. The test therefore follows the board as the monkey
// sways.
bool Phase_1::touchOnBoard() const {
    const Vec2 inMonkey = helpMonkey->convertToNodeSpace(convertToWorldSpace(touchLocation));
    return helpBoard->getBoundingBox().containsPoint(inMonkey);
}

// Mirrors the tests in onTouchesBegan, tryAnswer and tryCountPin without acting on them, so the
// listed targets match what a tap would do.
void Phase_1::addTouchTargets(game::TapTargets& targets) const {
    // On a first play any tap throws; the board stands for it. Later the board throws or asks
    // for a hint while it is still.
    if (First_Time_Hint == 0 || helpBoard->getNumberOfRunningActions() == 0)
        game::addTapTarget(targets, helpBoard);
    if (First_Time_Hint == 0) return;
    if (!rightAnswered && !countWithMe->holdsAnswers()) {
        if (scoreFrame->getNumberOfRunningActions() == 0) game::addTapTarget(targets, rightNumber);
        for (Sprite* button : {wrongButtonA, wrongButtonB})
            if (button->getNumberOfRunningActions() == 0) game::addTapTarget(targets, button);
    }
    for (int index = 0; index < 6; ++index) {
        Sprite* pin = index < 3 ? dogPins[index] : boyPins[index - 3];
        if (!pinCounted[index] && pin->getRotation() == 90.0f) game::addTapTarget(targets, pin);
    }
}

// The order decides who gets a tap: first play, board, answers, then pins, and the first taker
// ends the search. The location is stored before that because every later test reads
// touchLocation.
void Phase_1::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    storeTouchLocation(touches);

    // First play: any tap starts the throw and ends the instruction voice.
    if (First_Time_Hint == 0) {
        audio::engine().stopEffect(voiceId);
        thorow_action();
        // thorow_action returns early once a throw has begun and then leaves this value alone.
        // Without this line, taps would keep ending in the first-play branch.
        First_Time_Hint = 1;
        return;
    }

    const bool onBoard = touchOnBoard() && helpBoard->getNumberOfRunningActions() == 0;
    if (onBoard && throwStarted == 0) {
        audio::engine().stopEffect(voiceId);
        // throwBalls(true) does not set this itself; without it, a second tap on the board would
        // throw again.
        throwStarted = 1;
        unschedule("thorow_action");
        audio::engine().stopEffect(voiceId);
        throwBalls(true);
        return;
    }
    if (onBoard && throwStarted == 1) {
        // The delay moves nothing. It only gives the board a running action, which makes onBoard
        // false for 5.5 s and so spaces out the hint requests.
        helpBoard->runAction(DelayTime::create(5.5f));
        // One sway is enough: a second request must not stack another endless rotation.
        if (helpMonkey->getNumberOfRunningActions() == 0) {
            helpMonkey->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(0.5f, -2), RotateTo::create(0.5f, 2))));
        }
        scheduleOnce([this](float) { random_hint_vocal(); }, 0.9f, "random_hint_vocal");
        return;
    }

    if (tryAnswer()) return;

    // One tap counts one pin at most; where boxes overlap, the lower index wins.
    for (int i = 0; i < 6; ++i) {
        if (tryCountPin(i)) return;
    }
}

// The index runs over both sides: 4 is past the dog's three pins, so it means boy pin 4 % 3 = 1.
bool Phase_1::tryCountPin(int index) {
    const bool isDog = index < 3;
    const int i = index % 3;
    Sprite* pin = isDog ? dogPins[i] : boyPins[i];
    // During the 0.5 s fall the angle is still below 90, so a pin cannot be counted before it has
    // landed.
    if (pinCounted[index] || pin->getRotation() != 90.0f) return false;
    if (!pin->getBoundingBox().containsPoint(touchLocation)) return false;

    audio::engine().stopEffect(voiceId);
    // The pin keeps its 90 degrees in the score frame, so this flag is what stops a tap there from
    // counting it again.
    pinCounted[index] = true;
    hintLayers[isDog ? 0 : 1]->HideRoundHint();
    audio::engine().playEffect("Ph1_put sound.mp3");

    // A pulsing pin keeps the scale it has reached.
    pin->stopAllActions();
    const Slot& slot = kSlots[index];
    pin->runAction(JumpTo::create(0.5f, Vec2(xI(slot.pin.x), designY(slot.pin.y)), 10, 1));
    Sprite* shadow = isDog ? dogPinFallShadows[i] : boyPinFallShadows[i];
    shadow->runAction(JumpTo::create(0.5f, Vec2(xI(slot.shadow.x), designY(slot.shadow.y)), 10, 1));

    ++countedPins;
    // The voice speaks the running count: the third pin tapped plays 3.mp3, whichever pin it is.
    audio::engine().playEffect(game::fileName("%d.mp3", countedPins));
    // With 2 dog pins and 3 boy pins the fifth count brings the buttons. As boyCount is at least
    // 1, counting all the dog's pins before the boy's have fallen does not bring them early.
    if (countedPins == dogCount + boyCount) {
        scheduleOnce([this](float) { Addtion_number_come(); }, 0.1f, "Addtion_number_come");
    }
    engine::log("count no: %d", countedPins);
    return true;
}
