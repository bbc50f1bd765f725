// SPDX-License-Identifier: Apache-2.0
// Phase 2's play: the tap handler, the answer boards, right and wrong answers with their shows
// and voices, and how first-try right answers become progress steps and three-pile rounds.
#include <cmath>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/app/EasierRounds.h"
#include "game/app/LearningRecord.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/effects/EntryEffects.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/effects/SoundAction.h"
#include "game/phases/phase2/Phase_2.h"
#include "game/screens/commonProgressBar.h"

using namespace engine;

namespace {

struct VoiceLine {
    const char* file; // null: this draw says nothing
    float seconds;    // when play_sound gives touch back
};

constexpr VoiceLine kInstructions[3] = {
    {"Ph02_COUNT THE NUMBER OF BLOCKS AND CLICK ON CORRECT NUMBER .mp3", 3.31f},
    {"Ph02_COUNT AND TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3", 2.95f},
    {"Ph02_ADD ALL THE BLOCKS AND CLICK ON THE CORRECT NUMBER .mp3", 3.02f},
};

constexpr VoiceLine kPraise[15] = {
    {"Ph1_WOW YOU CORRECT .mp3", 3.31f},
    {"Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3", 2.95f},
    {"Ph1_GOOD JOB .mp3", 3.02f},
    {nullptr, 0},
    {"Ph1_VERY CLEVER .mp3", 1.2f},
    {nullptr, 0},
    {"Ph1_EXCELLENT .mp3", 1.02f},
    {nullptr, 0},
    {"Ph1_SUPERB .mp3", 1.2f},
    {nullptr, 0},
    {nullptr, 0},
    {"Ph1_INTELLIGENT .mp3", 1.36f},
    {"Ph1_ROCKING .mp3", 1.17f},
    {nullptr, 0},
    {"Ph1_YOU KNOW IT .mp3", 1.28f},
};

constexpr VoiceLine kEncouragement[6] = {
    {"Ph1_A AW THAT'S WRONG .mp3", 2.08f}, {"Ph1_NO.mp3", 1.12f},
    {"Ph1_IT'S WRONG .mp3", 1.22f},        {"Ph1_TRY AGAIN .mp3", 1.09f},
    {"Ph1_THAT'S INCORRECT .mp3", 1.38f},  {"Ph1_THAT IS NOT CORRECT .mp3", 1.43f},
};

constexpr const char* kQuestion = "Ph02_CAN YOU TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3";
constexpr float kQuestionSeconds = 3.12f;

// How a right answer closes each kind of round, in seconds: the next round is drawn after
// `restart`; a third first-try answer in a row gives its progress step after `step` and draws
// the next round after `restartAfterStep` instead. After a first-try answer touches stay off for
// `touchesOffAfterStep` (with a step) or `touchesOff` (without); 0 leaves them on.
struct RoundClose {
    float restart, step, restartAfterStep, touchesOffAfterStep, touchesOff;
};
constexpr RoundClose kTwoPileClose{4.0f, 1.0f, 4.5f, 0.0f, 0.0f};
constexpr RoundClose kThreePileClose{2.5f, 2.2f, 5.0f, 1.53f, 3.0f};

// Where the right number flies to: the frame on the wall.
Vec2 framePoint() {
    return Vec2(designX(433), designY(638));
}

// A number's voice as an action of its own length.
SoundAction* numberVoice(int n) {
    return SoundAction::create(game::fileName("sound_%d.mp3", n), 2.5f);
}

RepeatForever* monkeyRocking() {
    return RepeatForever::create(Sequence::create(RotateTo::create(1, 5), RotateTo::create(1, -5)));
}

// A button has finished growing in when it stands at its design scale.
bool atDesignScale(const Node* button) {
    return std::fabs(button->getScale() - designScale()) < 1e-4f;
}

} // namespace

void Phase_2::onTouchesBegan(const std::vector<Touch*>& touches) {
    storeTouchLocation(touches);
    const Vec2 p = touchLocation;

    if (helpMonkey->getBoundingBox().containsPoint(p) && voiceId == 0) {
        helpMonkey->stopAllActions();
        helpMonkey->setRotation(0);
        helpMonkey->runAction(monkeyRocking());
        randum_voice();
    } else if (scoreFrame->getBoundingBox().containsPoint(p) &&
               scoreFrame->getNumberOfRunningActions() == 0) {
        scoreFrame->runAction(Repeat::create(
            Sequence::create(RotateTo::create(0.5f, -7), RotateTo::create(1, 7), RotateTo::create(0.5f, 0)),
            2));
    } else {
        tapPiles(p);
    }
    tapAnswers(p);
}

bool Phase_2::tapPiles(const Vec2& p) {
    // A pile counts when the point is on any of its places, shown or hidden.
    auto onPile = [&p](Sprite* const* blocks, int n) {
        for (int i = 0; i < n; ++i)
            if (blocks[i]->getBoundingBox().containsPoint(p)) return true;
        return false;
    };
    // A pile tapped the first time: its hint goes, its count is spoken, its blocks fly by `by`
    // (design points) while they grow to the design scale and fade, and its stack is built when
    // they land.
    auto takePile = [&](bool& tapped, HintAnimation* hint, Sprite* const* blocks, int n, int count,
                        float seconds, Vec2 by, const char* stackKey, void (Phase_2::*buildStack)()) {
        if (tapped || !onPile(blocks, n)) return;
        if (hint) hint->HideRoundHint();
        runAction(numberVoice(count));
        audio::engine().playEffect("tap button.mp3");
        tapped = true;
        for (int i = 0; i < n; ++i) {
            blocks[i]->stopAllActions();
            blocks[i]->runAction(
                Sequence::create(Spawn::create(ScaleTo::create(seconds, designScaleX(), designScaleY()),
                                               MoveBy::create(seconds, Vec2(designX(by.x), designY(by.y)))),
                                 FadeOut::create(0), SoundAction::create("Ph2_BLOCK.mp3", 0.5f)));
        }
        unschedule(stackKey);
        scheduleOnce([this, buildStack](float) { (this->*buildStack)(); }, seconds, stackKey);
    };

    takePile(leftTapped, leftPileHint, &frontBlocks[0], 5, leftCount, 1.0f, Vec2(100, -100),
             "arngFrontBlocks_L", &Phase_2::arngFrontBlocks_L);
    if (leftTapped && rightTapped && middleTapped) return true;
    takePile(rightTapped, rightPileHint, &frontBlocks[5], 5, rightCount, 1.0f, Vec2(-170, -90),
             "arngFrontBlocks_R", &Phase_2::arngFrontBlocks_R);
    // Only a round drawn with a middle pile has one to tap.
    if (isThreePileRound())
        takePile(middleTapped, nullptr, middleBlocks.data(), 8, middleCount, 0.5f, Vec2(3, -20),
                 "arngFrontBlocks_M", &Phase_2::arngFrontBlocks_M);
    return false;
}

void Phase_2::tapAnswers(const Vec2& p) {
    if (!allStacksBuilt() || countWithMe->holdsAnswers()) return;
    const int n = buttonsInPlay();
    for (int i = 0; i < n; ++i) {
        Sprite* button = answerButtons[i];
        if (!button->getBoundingBox().containsPoint(p)) continue;
        const int tag = button->getTag();
        const bool live = answerDigits[i]->getOpacity() == 255;
        if (tag == blockTotal && live) {
            rightAnswer(i);
            return;
        }
        // A wrong button counts only once it has grown in, and only once per round.
        if (tag != 0 && live && atDesignScale(button)) wrongAnswer(i);
    }
}

void Phase_2::addTouchTargets(game::TapTargets& targets) const {
    if (voiceId == 0) game::addTapTarget(targets, helpMonkey);
    auto shownBlock = [](Sprite* const* blocks, int n) -> Node* {
        for (int i = 0; i < n; ++i)
            if (blocks[i]->isVisible() && blocks[i]->getScale() > 0) return blocks[i];
        return nullptr;
    };
    if (!leftTapped) game::addTapTarget(targets, shownBlock(&frontBlocks[0], 5));
    if (!rightTapped) game::addTapTarget(targets, shownBlock(&frontBlocks[5], 5));
    if (isThreePileRound() && !middleTapped) game::addTapTarget(targets, shownBlock(middleBlocks.data(), 8));
    if (!allStacksBuilt() || countWithMe->holdsAnswers()) return;
    for (int i = 0; i < buttonsInPlay(); ++i) {
        Sprite* button = answerButtons[i];
        const int tag = button->getTag();
        const bool live = answerDigits[i]->getOpacity() == 255;
        if (live && (tag == blockTotal || (tag != 0 && atDesignScale(button))))
            game::addTapTarget(targets, button);
    }
}

void Phase_2::rightAnswer(int button) {
    game::LearningRecord::roundEnded(2, noMistake, blockTotal);
    game::EasierRounds::roundEnded(noMistake);
    const bool threePiles = isThreePileRound();
    const RoundClose& close = threePiles ? kThreePileClose : kTwoPileClose;
    scheduleOnce([this](float) { restartLevel(); }, close.restart, "restartLevel");
    boyRequest = 3;
    girlRequest = 3;
    dogRequest = 4;
    Idal_Lookat();
    girl_Idal_Lookat();
    dog_Idal_Lookat();
    if (!threePiles) answerHint->HideHint();
    if (noMistake) {
        ++correctStreak;
        const bool step = correctStreak == 3;
        if (step) {
            correctStreak = 0;
            progressLayer->stepAfter(close.step);
            unschedule("restartLevel");
            scheduleOnce([this](float) { restartLevel(); }, close.restartAfterStep, "restartLevel");
            // The third step of a visit won in two-pile rounds makes every further round a
            // three-pile round.
            if (!threePiles) {
                if (stepsThisVisit == 2) {
                    difficulty = 2;
                    stepsThisVisit = 0;
                } else {
                    ++stepsThisVisit;
                }
            }
        }
        const float touchesOff = step ? close.touchesOffAfterStep : close.touchesOff;
        if (touchesOff > 0) {
            setTouchEnabled(false);
            scheduleOnce([this](float) { setTouch(); }, touchesOff, "setTouch");
        }
    }
    if (voiceId == 0) {
        unschedule("appreciatioNegative");
        unschedule("appreciation");
        scheduleOnce([this](float) { appreciation(); }, 1.0f, "appreciation");
    }
    // A two-pile round logs the answer first and sounds the tap too; a three-pile round logs
    // it after its sounds.
    if (!threePiles) {
        engine::log("Currect!");
        audio::engine().playEffect("tap button.mp3");
    }
    audio::engine().playEffect("Blocks pop up.mp3");
    runAction(numberVoice(blockTotal));
    if (threePiles) engine::log("Currect!");
    rightAnswerShow(button);
}

void Phase_2::rightAnswerShow(int button) {
    const std::string number = game::fileName("Number_%d.png", blockTotal);
    Sprite* digit = answerDigits[button];
    digit->runAction(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)));
    digit->runAction(Sequence::create(DelayTime::create(0.8f), FadeOut::create(0)));

    // The number flies from the button into the frame on the wall, then goes.
    Sprite* flying = Sprite::create("Number_8.png");
    flying->setName("flyingNumber");
    flying->setPosition(answerButtons[button]->getPosition());
    flying->setScale(designScaleX(), designScaleY());
    addChild(flying, 12);
    flying->setVisible(false);
    flying->setTexture(number);
    flying->runAction(
        Sequence::create(DelayTime::create(0.8f), Show::create(),
                         Spawn::create(RotateBy::create(1, 720), MoveTo::create(1, framePoint())),
                         Hide::create(), RemoveSelf::create()));

    scoreNumber->setTexture(number);
    scoreNumber->runAction(Sequence::create(DelayTime::create(1.8f), FadeIn::create(0)));

    const int n = buttonsInPlay();
    for (int i = 0; i < n; ++i) {
        answerButtons[i]->runAction(Sequence::create(
            DelayTime::create(0.5f), Spawn::create(ScaleTo::create(1, 0), RotateBy::create(1, 720))));
        answerButtons[i]->setTag(0);
    }
    particleLayer->ResetParticle(false, framePoint(), 2.0f);
    scheduleOnce([this](float) { bothLookAt(); }, 2.0f, "bothLookAt");
}

void Phase_2::wrongAnswer(int button) {
    noMistake = false;
    engine::log("incorrect!");
    if (voiceId == 0) {
        unschedule("appreciatioNegative");
        scheduleOnce([this](float) { appreciatioNegative(); }, 1.0f, "appreciatioNegative");
    }
    EntryEffects::EntryAction(answerButtons[button], 1.0f, Shake);
    audio::engine().playEffect("wrong tap.mp3");
    runAction(numberVoice(choiceValues[button]));
    answerDigits[button]->setOpacity(100);
    if (!isThreePileRound()) {
        setTouchEnabled(false);
        scheduleOnce([this](float) { setTouch(); }, 1.0f, "setTouch");
    }
    // The button shakes for 1 s; the encouragement may start 1 s after the tap and lasts at
    // most 2.08 s.
    constexpr float kFeedbackSeconds = 3.1f;
    countWithMe->wrongAnswer(
        kFeedbackSeconds, [this] { return countSteps(); }, "sound_%d.mp3");
}

void Phase_2::showAnswerHint(int button) {
    hintShown = true;
    const Vec2 b = answerButtons[button]->getPosition();
    answerHint->TwoWayHintAnimation(1, b.x + designX(50), b.y, b.x + designX(50), b.y - designY(30), 100, 1);
}

void Phase_2::NumberBoardsdisplay() {
    if (!questionAsked) {
        questionAsked = true;
        voiceId = static_cast<int>(audio::engine().playEffect(kQuestion));
        scheduleOnce([this](float) { play_sound(); }, kQuestionSeconds, "play_sound");
    }
    if (!leftLookActive) {
        boyRequest = 3;
        Idal_Lookat();
        girlRequest = 6; // "Think"
        girl_Idal_Lookat();
    }
    int values[10];
    GenerateRandomUniqueValueS(10, values);
    engine::log("No_Total_VisibleBlk=%d", blockTotal);
    setTouchEnabled(false);
    scheduleOnce([this](float) { setTouch(); }, 1.53f, "setTouch");

    const int n = buttonsInPlay();
    bool totalShown = false;
    for (int i = 0; i < n; ++i) {
        answerButtons[i]->runAction(
            Spawn::create(ScaleTo::create(1.5f, designScale()), RotateBy::create(1.5f, 720)));
        choiceValues[i] = values[i];
        answerDigits[i]->setOpacity(255);
        answerDigits[i]->setTexture(game::fileName("Number_%d.png", values[i]));
        answerButtons[i]->setTag(values[i]);
        if (values[i] == blockTotal) {
            totalShown = true;
            if (!hintShown) showAnswerHint(i);
        }
    }
    if (!totalShown) {
        engine::log("===>No_Total_VisibleBlk=%d", blockTotal);
        const int k = randomIndex(n);
        choiceValues[k] = blockTotal;
        answerDigits[k]->setTexture(game::fileName("Number_%d.png", blockTotal));
        answerButtons[k]->setTag(blockTotal);
        if (!hintShown) showAnswerHint(k);
    }
}

// --- voices ----------------------------------------------------------------------------------

void Phase_2::playVoice(const char* line, float seconds) {
    if (!line) return; // a silent draw
    voiceId = static_cast<int>(audio::engine().playEffect(line));
    scheduleOnce([this](float) { play_sound(); }, seconds, "play_sound");
}

void Phase_2::randum_voice() {
    audio::engine().stopAllEffects();
    setTouchEnabled(false);
    const VoiceLine& v = kInstructions[randomIndex(3)];
    playVoice(v.file, v.seconds);
}

void Phase_2::appreciation() {
    audio::engine().stopAllEffects();
    const VoiceLine& v = kPraise[randomIndex(15)];
    playVoice(v.file, v.seconds);
}

void Phase_2::appreciatioNegative() {
    audio::engine().stopAllEffects();
    const VoiceLine& v = kEncouragement[randomIndex(6)];
    playVoice(v.file, v.seconds);
}

void Phase_2::play_sound() {
    if (voiceId != 0) {
        setTouchEnabled(true);
        voiceId = 0;
    }
}

void Phase_2::setTouch() {
    setTouchEnabled(true);
}

engine::Node* Phase_2::nextRightTap() const {
    // The piles first, each at a block that is shown; then the button with the total.
    auto shownBlock = [](Sprite* const* blocks, int n) -> engine::Node* {
        for (int i = 0; i < n; ++i)
            if (blocks[i]->isVisible() && blocks[i]->getScale() > 0) return blocks[i];
        return nullptr;
    };
    if (!leftTapped) return shownBlock(&frontBlocks[0], 5);
    if (!rightTapped) return shownBlock(&frontBlocks[5], 5);
    if (isThreePileRound() && !middleTapped) return shownBlock(middleBlocks.data(), 8);
    if (blockTotal <= 0) return nullptr;
    for (int i = 0; i < buttonsInPlay(); ++i)
        if (answerButtons[i]->getTag() == blockTotal) return answerButtons[i];
    return nullptr;
}
