// SPDX-License-Identifier: Apache-2.0
// Phase 2's play: taps on the monkey, the frame and the piles, the answer boards, right and
// wrong answers, the voices, progress and the way on to Phase 3.
#include "Phase2Support.h"

#include <algorithm>
#include <random>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/FileNames.h"
#include "game/effects/HintAnimation.h"
#include "game/screens/SettingPanel.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using namespace p2test;

TEST(Phase2Answers, AHiddenBlocksPlaceCountsThePileOnce) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    // Block 0 hidden, the rest of the left pile shown; the right pile whole.
    v.sim.rand({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    p->restartLevel();
    ASSERT_FALSE(p->frontBlocks[0]->isVisible());
    ASSERT_EQ(p->leftCount, 4);
    v.sim.wait(1.3);
    v.sim.tapNode("frontBlocks[0]");
    EXPECT_TRUE(p->leftTapped);
    EXPECT_EQ(v.soundCount("sound_4.mp3"), 1u);
    EXPECT_EQ(v.soundCount("tap button.mp3"), 1u);
    v.sim.tapNode("frontBlocks[1]");
    EXPECT_EQ(v.soundCount("tap button.mp3"), 1u) << "a pile is taken once";
    EXPECT_FALSE(p->rightTapped);
}

TEST(Phase2Answers, MonkeyRepeatsTheInstructionOnlyWhenNoVoicePlays) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    v.sim.rand({1});
    v.sim.tapNode("helpMonkey");
    EXPECT_EQ(v.sounds().back(), "Ph02_COUNT AND TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3");
    EXPECT_FALSE(p->isTouchEnabled());
    EXPECT_NE(p->voiceId, 0);
    // A tap while the voice plays does not reach the phase's monkey; the voice ends after its time.
    p->setTouchEnabled(true);
    const size_t n = v.sounds().size();
    v.sim.tapNode("helpMonkey");
    EXPECT_EQ(v.sounds().size(), n);
    v.sim.wait(3.0);
    EXPECT_EQ(p->voiceId, 0);
    EXPECT_TRUE(p->isTouchEnabled());

    // The frame wobbles once at a time.
    v.sim.tapNode("scoreFrame");
    EXPECT_EQ(p->scoreFrame->getNumberOfRunningActions(), 1u);
    v.sim.wait(0.5);
    v.sim.tapNode("scoreFrame");
    EXPECT_EQ(p->scoreFrame->getNumberOfRunningActions(), 1u);
    v.sim.wait(4);
    EXPECT_EQ(p->scoreFrame->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(p->scoreFrame->getRotation(), 0);
}

TEST(Phase2Answers, BoardsPutTheTotalOnAButtonAndTheHandOnlyOnTheFirst) {
    Visit v;
    Phase_2* p = v.phase();
    p->blockTotal = 7;
    p->leftStacked = p->rightStacked = true;
    // The shuffle keeps 1, 2, 3, ... in place; then button 1 of 0..2 takes the total.
    v.sim.rand({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1});
    p->NumberBoardsdisplay();
    EXPECT_EQ(std::vector<int>(p->choiceValues.begin(), p->choiceValues.begin() + 3),
              (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(p->answerButtons[1]->getTag(), 7);
    EXPECT_EQ(p->answerDigits[1]->getImageFile(), "Number_7.png");
    EXPECT_EQ(v.logs().back().second, "===>No_Total_VisibleBlk=7");
    const char* question = "Ph02_CAN YOU TELL HOW MANY BLOCKS ARE ALL TOGETHER.mp3";
    EXPECT_EQ(v.soundCount(question), 1u);
    EXPECT_TRUE(p->questionAsked);
    EXPECT_TRUE(p->hintShown);
    EXPECT_FALSE(p->isTouchEnabled());
    v.sim.wait(1.1);
    // The hand points just right of the right button and moves down and up.
    const engine::Vec2 hand = p->answerHint->hand->getPosition();
    EXPECT_NEAR(hand.x, 534 + 50, 0.5);
    EXPECT_LT(hand.y, 122.0f);
    v.sim.wait(0.5);
    EXPECT_TRUE(p->isTouchEnabled());

    // The next boards: no question and no hand, even where the total is on a button.
    p->answerHint->HideHint();
    v.sim.rand({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    p->blockTotal = 2;
    p->NumberBoardsdisplay();
    EXPECT_EQ(v.soundCount(question), 1u);
    EXPECT_EQ(p->answerButtons[1]->getTag(), 2);
    v.sim.wait(1.1);
    EXPECT_GT(p->answerHint->hand->getPosition().x, 5000);
}

TEST(Phase2Answers, RightAnswerShowAndTheNextRound) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    ASSERT_TRUE(v.tapPilesAndWaitForBoards());
    const int total = p->blockTotal;
    const int right = v.rightButton();
    v.sim.wait(1.7); // past the question: a voice still playing keeps the praise away
    const double t = v.sim.time();
    v.tapButton(right);
    // The right answer turns the dog to look for 2 s, so nothing else draws before the praise.
    v.sim.rand({4}); // praise: "Ph1_VERY CLEVER .mp3"
    EXPECT_EQ(v.logTimes("Currect!").size(), 1u);
    std::vector<std::string> s = v.sounds();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(s.end() - 3, s.end()),
              (std::vector<std::string>{"tap button.mp3", "Blocks pop up.mp3",
                                        game::fileName("sound_%d.mp3", total)}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p->answerButtons[i]->getTag(), 0) << "no button can be taken again";
    EXPECT_EQ(p->correctStreak, 1);
    EXPECT_GT(p->answerHint->hand->getPosition().x, 5000) << "the hand goes";

    // A second tap on the same button does nothing.
    const size_t n = v.sounds().size();
    v.tapButton(right);
    EXPECT_EQ(v.sounds().size(), n);

    v.sim.wait(1.0);
    EXPECT_EQ(v.sounds().back(), "Ph1_VERY CLEVER .mp3");
    v.sim.wait(1.0);
    EXPECT_EQ(p->scoreNumber->getImageFile(), game::fileName("Number_%d.png", total));
    EXPECT_EQ(p->scoreNumber->getOpacity(), 255);
    const std::vector<json> bursts = v.sim.events("particles");
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.back()["file"], "ToolCompleteParticle.plist");
    EXPECT_NEAR(bursts.back()["x"].get<double>(), 433, 0.5);
    EXPECT_NEAR(bursts.back()["y"].get<double>(), 638, 0.5);
    EXPECT_FLOAT_EQ(p->answerButtons[right]->getScale(), 0);
    EXPECT_EQ(v.sim.findNode("flyingNumber"), nullptr) << "the flying number is gone once it landed";

    v.sim.wait(2.1);
    std::vector<double> rounds = v.logTimes("difficulty=0");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_NEAR(rounds[0] - t, 4.0, 0.05);
    EXPECT_EQ(p->scoreNumber->getOpacity(), 0);
}

TEST(Phase2Answers, WrongThenRightDoesNotCount) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    ASSERT_TRUE(v.tapPilesAndWaitForBoards());
    v.sim.wait(3.2); // the question has ended: the encouragement may speak
    const int wrong = v.wrongButton();
    const int value = p->choiceValues[wrong];
    const engine::Vec2 home = p->answerButtons[wrong]->getPosition();
    p->dog->stopAllActions(); // the dog's idles draw too: keep the encouragement's draw pinned
    v.sim.rand({3});
    v.tapButton(wrong);
    EXPECT_EQ(v.logTimes("incorrect!").size(), 1u);
    EXPECT_FALSE(p->noMistake);
    EXPECT_EQ(p->answerDigits[wrong]->getOpacity(), 100);
    EXPECT_NE(p->answerButtons[wrong]->getPosition(), home) << "it shakes";
    EXPECT_FALSE(p->isTouchEnabled());
    std::vector<std::string> s = v.sounds();
    EXPECT_EQ(std::vector<std::string>(s.end() - 2, s.end()),
              (std::vector<std::string>{"wrong tap.mp3", game::fileName("sound_%d.mp3", value)}));
    v.sim.wait(1.0);
    EXPECT_TRUE(p->isTouchEnabled());
    EXPECT_EQ(v.sounds().back(), "Ph1_TRY AGAIN .mp3");
    EXPECT_EQ(p->answerButtons[wrong]->getPosition(), home);

    // The dimmed button is out of this round.
    v.sim.wait(1.2);
    v.tapButton(wrong);
    EXPECT_EQ(v.logTimes("incorrect!").size(), 1u);

    const double t = v.sim.time();
    v.tapButton(v.rightButton());
    EXPECT_EQ(v.logTimes("Currect!").size(), 1u);
    EXPECT_EQ(p->correctStreak, 0);
    v.sim.wait(4.1);
    std::vector<double> rounds = v.logTimes("difficulty=", true);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_NEAR(rounds[0] - t, 4.0, 0.05);
    EXPECT_TRUE(p->noMistake) << "a new round starts without mistakes";
}

TEST(Phase2Answers, AWrongButtonStillGrowingIsIgnoredTheRightOneIsNot) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    v.sim.tapNode("frontBlocks[0]");
    v.sim.tapNode("frontBlocks[5]");
    ASSERT_TRUE(v.waitUntil([&] { return p->answerButtons[0]->getTag() != 0; }, 3));
    v.sim.wait(0.5);
    p->setTouchEnabled(true); // a touch that reaches the buttons while they grow
    ASSERT_LT(p->answerButtons[0]->getScale(), designScale());
    v.tapButton(v.wrongButton());
    EXPECT_TRUE(v.logTimes("incorrect!").empty());
    EXPECT_TRUE(p->noMistake);
    v.tapButton(v.rightButton());
    EXPECT_EQ(v.logTimes("Currect!").size(), 1u);
}

TEST(Phase2Answers, VoiceTablesAndSilentPraise) {
    struct Case {
        void (Phase_2::*voice)();
        uint32_t draw;
        const char* line; // null: silent
        double seconds;
    } cases[] = {
        {&Phase_2::randum_voice, 0, "Ph02_COUNT THE NUMBER OF BLOCKS AND CLICK ON CORRECT NUMBER .mp3", 3.31},
        {&Phase_2::randum_voice, 2, "Ph02_ADD ALL THE BLOCKS AND CLICK ON THE CORRECT NUMBER .mp3", 3.02},
        {&Phase_2::appreciation, 0, "Ph1_WOW YOU CORRECT .mp3", 3.31},
        {&Phase_2::appreciation, 14, "Ph1_YOU KNOW IT .mp3", 1.28},
        {&Phase_2::appreciation, 11, "Ph1_INTELLIGENT .mp3", 1.36},
        {&Phase_2::appreciatioNegative, 0, "Ph1_A AW THAT'S WRONG .mp3", 2.08},
        {&Phase_2::appreciatioNegative, 5, "Ph1_THAT IS NOT CORRECT .mp3", 1.43},
    };
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    for (const Case& c : cases) {
        v.sim.rand({c.draw});
        (p->*c.voice)();
        EXPECT_EQ(v.sounds().back(), c.line);
        EXPECT_NE(p->voiceId, 0) << c.line;
        v.sim.wait(c.seconds - 0.05);
        EXPECT_NE(p->voiceId, 0) << c.line << " ended early";
        v.sim.wait(0.1);
        EXPECT_EQ(p->voiceId, 0) << c.line;
        EXPECT_TRUE(p->isTouchEnabled()) << c.line;
    }
    for (uint32_t silent : {3u, 5u, 7u, 9u, 10u, 13u}) {
        const size_t plays = v.sim.events("sfx.play").size(), stops = v.sim.events("sfx.stopAll").size();
        v.sim.rand({silent});
        p->appreciation();
        EXPECT_EQ(v.sim.events("sfx.play").size(), plays) << silent;
        EXPECT_EQ(v.sim.events("sfx.stopAll").size(), stops + 1) << silent;
        EXPECT_FALSE(p->isScheduled("play_sound")) << silent;
    }
}

TEST(Phase2Answers, EveryThirdFirstTryRoundIsAStepAndTheThirdStepBringsThreePiles) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    for (int step = 1; step <= 3; ++step) {
        for (int round = 1; round <= 3; ++round) {
            const size_t rounds = v.logTimes("difficulty=", true).size();
            const double t = v.playRightRound();
            if (round < 3) {
                ASSERT_TRUE(v.waitUntil([&] { return v.logTimes("difficulty=", true).size() > rounds; }, 6));
                EXPECT_NEAR(v.logTimes("difficulty=", true).back() - t, 4.0, 0.05);
                continue;
            }
            // The step: stored at once when the progress layer takes it 1 s after the tap.
            // Only the progress key counts here; the learning record writes keys of its own.
            auto progressSets = [&] {
                std::vector<json> sets;
                for (const json& e : v.sim.events("store.set"))
                    if (e["key"] == DoneValOfPhase2) sets.push_back(e);
                return sets;
            };
            ASSERT_TRUE(v.waitUntil([&] { return progressSets().size() == static_cast<size_t>(step); }, 2));
            const json set = progressSets().back();
            EXPECT_EQ(set["key"], DoneValOfPhase2);
            EXPECT_EQ(set["value"], step);
            EXPECT_NEAR(set["t"].get<double>() - t, 1.0, 0.05);
            ASSERT_TRUE(v.waitUntil([&] { return v.logTimes("difficulty=", true).size() > rounds; }, 6));
            EXPECT_NEAR(v.logTimes("difficulty=", true).back() - t, 4.5, 0.05);
            EXPECT_EQ(p->stepsThisVisit, step % 3);
            EXPECT_EQ(p->difficulty, step == 3 ? 2 : 0);
            v.sim.wait(4); // the bar's flight gives touch back 4 s after the step
        }
    }
    EXPECT_GT(p->middleCount, 0) << "the round after the third step has three piles";
    EXPECT_EQ(game::childStore().getIntegerForKey(DoneValOfPhase2), 3);
}

TEST(Phase2Answers, AVisitEndsThroughTheNextPhaseArrow) {
    Visit v;
    v.sim.wait(kPlayable);
    v.playRightRound();
    v.sim.wait(5);
    ASSERT_TRUE(v.sim.tapNode("settingPanel/nextButton"));
    EXPECT_TRUE(isNextLvl);
    EXPECT_EQ(First_Time_Hint, 0);
    EXPECT_FALSE(v.phase()->isScheduled("restartLevel"));
    const size_t downs = v.soundCount("Curtain Down.mp3");
    EXPECT_EQ(downs, 1u);
    // A second tap while the curtain falls does nothing.
    v.sim.tapNode("settingPanel/nextButton");
    EXPECT_EQ(v.soundCount("Curtain Down.mp3"), 1u);
    v.sim.wait(3.1);
    EXPECT_EQ(v.sim.events("scene").back()["name"], "Phase_3");
    EXPECT_EQ(cur_level, 3);
}

// The third step makes difficulty 2 while the round just answered is still a two-pile round:
// its middle blocks stand unscaled (boxes of no size) at their places, and a tap right there
// must not count a middle pile and bring the boards up again.
TEST(Phase2Answers, TheRoundOfTheThirdStepHasNoMiddlePile) {
    Visit v;
    Phase_2* p = v.phase();
    v.sim.wait(kPlayable);
    p->stepsThisVisit = 2;
    p->correctStreak = 2;
    v.playRightRound();
    ASSERT_EQ(p->difficulty, 2);
    ASSERT_EQ(p->middleCount, 0);
    v.sim.wait(0.2);
    p->setTouchEnabled(true);
    v.sim.tap(492, 446);
    v.sim.wait(1);
    EXPECT_FALSE(p->middleTapped);
    EXPECT_EQ(v.logTimes("No_Total_VisibleBlk=", true).size(), 1u);
}

// Taps anywhere (but on the two buttons that leave the phase), at any time: the phase never
// fails, and no round takes a pile or an answer twice.
TEST(Phase2Answers, RandomTapsNeverBreakARound) {
    for (uint32_t seed : {7u, 11u}) {
        Visit v(phaseOptions(0, seed));
        std::mt19937 gen(seed);
        std::uniform_real_distribution<float> x(-50, 1074), y(-50, 818);
        std::uniform_int_distribution<int> pause(0, 40), pick(0, 9);
        const char* targets[] = {"frontBlocks[0]",   "frontBlocks[5]",   "middleBlocks[0]",
                                 "answerButtons[0]", "answerButtons[1]", "answerButtons[2]",
                                 "answerButtons[3]"};
        auto leaves = [](float px, float py) {
            return (px < 120 && py < 130) || (px > 910 && py > 590 && py < 710);
        };
        while (v.sim.time() < 150) {
            if (pick(gen) < 4) {
                v.sim.tapNode(targets[pick(gen) % 7]);
            } else {
                float px = x(gen), py = y(gen);
                if (!leaves(px, py)) v.sim.tap(px, py);
            }
            v.sim.frames(pause(gen));
            ASSERT_FALSE(v.sim.gameFailed());
            ASSERT_NE(v.phase(), nullptr);
        }
        // Per round (between two draws): one set of boards at most, one right answer at most,
        // and each pile's number spoken once at most.
        int boards = 0, right = 0, pileTaps = 0;
        const std::vector<json>& all = v.sim.trace();
        int rounds = 0;
        for (const json& e : all) {
            const std::string ev = e["ev"];
            if (ev == "log") {
                const std::string text = e["text"];
                if (text.rfind("difficulty=", 0) == 0) {
                    boards = right = pileTaps = 0;
                    ++rounds;
                }
                if (text.rfind("No_Total_VisibleBlk=", 0) == 0) ++boards;
                if (text == "Currect!") ++right;
            }
            if (ev == "sfx.play" && e["file"] == "tap button.mp3") ++pileTaps;
            ASSERT_LE(boards, 1) << "seed " << seed;
            ASSERT_LE(right, 1) << "seed " << seed;
            ASSERT_LE(pileTaps, 4) << "seed " << seed; // three piles, and the right answer's own
        }
        EXPECT_GE(rounds, 3) << "seed " << seed << ": the taps should get through some rounds";
    }
}

} // namespace
