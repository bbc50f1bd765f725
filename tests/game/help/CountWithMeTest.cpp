// SPDX-License-Identifier: Apache-2.0
// Counting with the child after a second wrong answer, played through the simulator on the
// real phases: the numbers said in order with the hand on each thing, answers held while the
// count runs, leaving in the middle of it, and the round completed afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/LearningRecord.h"
#include "game/effects/CountWithMe.h"
#include "game/phases/phase1/Phase_1.h"
#include "../phase2/Phase2Support.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace {

using Json = nlohmann::json;

/// A phase round in the simulator with pinned random draws and chosen stored values.
struct PhaseSim {
    PhaseSim(std::vector<std::pair<std::string, std::string>> sets, const std::vector<uint32_t>& draws) {
        headless::Options options;
        sets.push_back({isFirst_Install, "1"});
        options.sets = std::move(sets);
        sim = std::make_unique<headless::Simulator>(options);
        zbtest::startOrThrow(*sim);
        engine::injectRandom(draws);
    }

    /// The count's steps since `since`: number, node and where the hand pointed.
    std::vector<Json> countSteps(double since = 0) const {
        std::vector<Json> out;
        for (const Json& e : sim->events("count"))
            if (e["t"].get<double>() >= since) out.push_back(e);
        return out;
    }

    /// Files played since `since`.
    std::vector<std::string> soundsSince(double since) const {
        std::vector<std::string> out;
        for (const Json& e : sim->events("sfx.play"))
            if (e["t"].get<double>() >= since - 1e-9) out.push_back(e["file"]);
        return out;
    }

    std::unique_ptr<headless::Simulator> sim;
};

/// The number voices among `files` ("1.mp3", "sound_4.mp3"), in order.
std::vector<std::string> numberVoices(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) {
        const size_t digits = f.find_first_of("0123456789");
        const bool number = digits != std::string::npos &&
                            f.find_first_not_of("0123456789", digits) == f.size() - 4 &&
                            (digits == 0 || f.compare(0, digits, "sound_") == 0);
        if (number) out.push_back(f);
    }
    return out;
}

// boyCount 1, dogCount 3 (total 4), colours 1 and 2, wrong numbers 1 and 2.
const std::vector<uint32_t> kDog3Boy1 = {0, 2, 0, 1, 0, 1};

/// A later Phase 1 round with three answer buttons, every pin counted and the buttons still.
Phase_1* phase1AtTheAnswers(PhaseSim& s) {
    First_Time_Hint = 2;
    Play_Score = 0;
    engine::Director::getInstance()->replaceScene(Phase_1::scene());
    s.sim->frames(1);
    s.sim->wait(8.2);
    auto* p = dynamic_cast<Phase_1*>(s.sim->findNode("Phase_1"));
    for (int i = 0; i < p->dogCount; ++i)
        EXPECT_TRUE(s.sim->tapNode("dogPins[" + std::to_string(i) + "]"));
    for (int i = 0; i < p->boyCount; ++i)
        EXPECT_TRUE(s.sim->tapNode("boyPins[" + std::to_string(i) + "]"));
    s.sim->wait(1.2);
    return p;
}

/// Two wrong answers, the second 1.1 s after the first; returns the time of the second.
double twoWrongAnswers(PhaseSim& s) {
    EXPECT_TRUE(s.sim->tapNode("wrongButtonA"));
    s.sim->wait(1.1);
    const double second = s.sim->time();
    EXPECT_TRUE(s.sim->tapNode("wrongButtonB"));
    return second;
}

TEST(CountWithMePhase1, CountsThePinsInTheFrameAfterTheSecondWrongAnswer) {
    PhaseSim s({{DoneValOfPhase1, "4"}}, kDog3Boy1);
    Phase_1* p = phase1AtTheAnswers(s);
    ASSERT_TRUE(s.sim->tapNode("wrongButtonA"));
    s.sim->wait(3.0);
    EXPECT_TRUE(s.countSteps().empty()) << "one wrong answer keeps the phase's feedback alone";
    s.sim->wait(0.5);
    const double second = s.sim->time();
    ASSERT_TRUE(s.sim->tapNode("wrongButtonB"));

    // Until the feedback has finished, nothing of the count.
    s.sim->wait(2.5);
    EXPECT_TRUE(s.countSteps().empty());
    s.sim->wait(0.2 + 4 * CountWithMe::kStepSeconds + 0.2);

    const std::vector<Json> steps = s.countSteps();
    const char* const pins[4] = {"dogPins[0]", "dogPins[1]", "dogPins[2]", "boyPins[0]"};
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(numberVoices(s.soundsSince(second + 2.6)),
              (std::vector<std::string>{"1.mp3", "2.mp3", "3.mp3", "4.mp3"}));
    for (int i = 0; i < 4; ++i) {
        const engine::Node* pin = s.sim->findNode(pins[i]);
        EXPECT_EQ(steps[i]["number"], i + 1);
        EXPECT_EQ(steps[i]["node"], pins[i]);
        // The hand points at the pin where it lies, in the score frame's slot.
        EXPECT_FLOAT_EQ(steps[i]["x"].get<float>(), pin->getPositionX()) << pins[i];
        EXPECT_FLOAT_EQ(steps[i]["y"].get<float>(), pin->getPositionY()) << pins[i];
        EXPECT_NEAR(steps[i]["t"].get<double>() - second, 2.6 + CountWithMe::kMoveSeconds + i, 0.05);
    }
    EXPECT_FALSE(p->countWithMe->holdsAnswers());
    EXPECT_FALSE(p->countWithMe->hand->isVisible());

    // The round then completes as any other, not at the first try.
    ASSERT_TRUE(s.sim->tapNode("rightNumber"));
    EXPECT_TRUE(p->rightAnswered);
    const game::LearningRecord::Phase record = game::LearningRecord::read(1);
    EXPECT_EQ(record.rounds, 1);
    EXPECT_EQ(record.firstTry, 0);
    s.sim->wait(3.2);
    EXPECT_NE(s.sim->findNode("Phase_1"), p) << "a fresh round follows";
}

TEST(CountWithMePhase1, AnswersTakeNoTapFromTheSecondWrongAnswerUntilTheCountEnds) {
    PhaseSim s({{DoneValOfPhase1, "4"}}, kDog3Boy1);
    Phase_1* p = phase1AtTheAnswers(s);
    const double second = twoWrongAnswers(s);
    // Before the count and in its middle: the right, then a wrong button.
    for (double at : {1.5, 4.0}) {
        s.sim->wait(second + at - s.sim->time());
        ASSERT_TRUE(s.sim->tapNode("rightNumber"));
        ASSERT_TRUE(s.sim->tapNode("wrongButtonA"));
        EXPECT_FALSE(p->rightAnswered) << at;
    }
    for (const std::string& f : s.soundsSince(second + 0.01))
        EXPECT_NE(f, "Ph1_wrong tap.mp3");
    s.sim->wait(second + 2.6 + 4 * CountWithMe::kStepSeconds + 0.1 - s.sim->time());
    ASSERT_TRUE(s.sim->tapNode("rightNumber"));
    EXPECT_TRUE(p->rightAnswered);
}

TEST(CountWithMePhase1, LeavingDuringTheCountStopsIt) {
    struct Case {
        const char* how;
        bool homeButton;
    } cases[] = {{"back key", false}, {"home button", true}};
    for (const Case& c : cases) {
        PhaseSim s({{DoneValOfPhase1, "4"}}, kDog3Boy1);
        phase1AtTheAnswers(s);
        const double second = twoWrongAnswers(s);
        s.sim->wait(2.6 + 1.5);
        ASSERT_EQ(s.countSteps().size(), 2u) << c.how;
        if (c.homeButton)
            ASSERT_TRUE(s.sim->tapNode("levelButton")) << c.how;
        else
            s.sim->back();
        const double left = s.sim->time();
        s.sim->wait(4.0);
        EXPECT_EQ(s.countSteps().size(), 2u) << c.how;
        EXPECT_TRUE(numberVoices(s.soundsSince(left + 0.01)).empty()) << c.how;
        EXPECT_EQ(s.sim->findNode("Phase_1"), nullptr) << c.how;
        EXPECT_GT(left - second, 2.6) << c.how;
    }
}

TEST(CountWithMePhase1, SwitchedOffTheAnswersStayOpen) {
    PhaseSim s({{DoneValOfPhase1, "4"}, {CountWithMe::kSwitchKey, "false"}}, kDog3Boy1);
    Phase_1* p = phase1AtTheAnswers(s);
    const double second = twoWrongAnswers(s);
    EXPECT_FALSE(p->countWithMe->holdsAnswers());
    s.sim->wait(8.0);
    EXPECT_TRUE(s.countSteps().empty());
    EXPECT_TRUE(numberVoices(s.soundsSince(second + 2.0)).empty());
    ASSERT_TRUE(s.sim->tapNode("rightNumber"));
    EXPECT_TRUE(p->rightAnswered);
}

/// The names of the stacked blocks Phase 2's count must point at: left pile, middle, right.
std::vector<std::string> stackedBlocks(const Phase_2* p) {
    std::vector<std::string> out;
    auto pile = [&out](int first, int count) {
        for (int i = 0; i < count; ++i)
            out.push_back("stackBlocks[" + std::to_string(first + i) + "]");
    };
    pile(0, p->leftCount);
    pile(10, p->middleCount);
    pile(5, p->rightCount);
    return out;
}

TEST(CountWithMePhase2, CountsTheStacksPileByPileToTheTotal) {
    struct Case {
        const char* round;
        int storedProgress;
        bool middlePile;
    } cases[] = {{"two piles", 0, false}, {"three piles", 3, true}};
    // Stored progress 3 gives three piles from the second round on.
    for (const Case& c : cases) {
        p2test::Visit v(p2test::phaseOptions(c.storedProgress));
        Phase_2* p = v.phase();
        v.sim.wait(p2test::kPlayable);
        if (c.middlePile) {
            v.playRightRound();
            v.sim.wait(4.1);
        }
        const int firstTry = game::LearningRecord::read(2).firstTry, streak = p->correctStreak;
        const size_t rightBefore = v.logTimes("Currect!").size();
        ASSERT_TRUE(v.tapPilesAndWaitForBoards()) << c.round;
        ASSERT_EQ(p->middleCount > 0, c.middlePile) << c.round;
        std::vector<int> wrong;
        for (int i = 0; i < v.buttons(); ++i)
            if (p->answerButtons[i]->getTag() != p->blockTotal) wrong.push_back(i);
        ASSERT_GE(wrong.size(), 2u) << c.round;
        v.tapButton(wrong[0]);
        v.sim.wait(1.1);
        const double second = v.sim.time();
        v.tapButton(wrong[1]);
        ASSERT_EQ(v.logTimes("incorrect!").size(), 2u) << c.round;
        // Held: the right answer does nothing until the count has ended.
        v.sim.wait(2.0);
        v.tapButton(v.rightButton());
        EXPECT_EQ(v.logTimes("Currect!").size(), rightBefore) << c.round;
        v.sim.wait(1.2 + p->blockTotal * CountWithMe::kStepSeconds + 0.1);

        const std::vector<std::string> blocks = stackedBlocks(p);
        ASSERT_EQ(static_cast<int>(blocks.size()), p->blockTotal) << c.round;
        std::vector<Json> steps;
        for (const Json& e : v.sim.events("count"))
            steps.push_back(e);
        ASSERT_EQ(steps.size(), blocks.size()) << c.round;
        std::vector<std::string> said;
        for (size_t i = 0; i < steps.size(); ++i) {
            const engine::Node* block = v.sim.findNode(blocks[i]);
            EXPECT_EQ(steps[i]["number"], static_cast<int>(i) + 1) << c.round;
            EXPECT_EQ(steps[i]["node"], blocks[i]) << c.round;
            EXPECT_FLOAT_EQ(steps[i]["x"].get<float>(), block->getPositionX()) << c.round << " " << blocks[i];
            EXPECT_FLOAT_EQ(steps[i]["y"].get<float>(), block->getPositionY()) << c.round << " " << blocks[i];
            EXPECT_GE(steps[i]["t"].get<double>() - second, 3.1) << c.round;
            said.push_back("sound_" + std::to_string(i + 1) + ".mp3");
        }
        std::vector<std::string> after;
        for (const Json& e : v.sim.events("sfx.play"))
            if (e["t"].get<double>() >= second + 3.1) after.push_back(e["file"]);
        EXPECT_EQ(numberVoices(after), said) << c.round;

        v.tapButton(v.rightButton());
        EXPECT_EQ(v.logTimes("Currect!").size(), rightBefore + 1) << c.round;
        EXPECT_EQ(p->correctStreak, streak) << c.round;
        EXPECT_EQ(game::LearningRecord::read(2).firstTry, firstTry) << c.round;
    }
}

} // namespace
