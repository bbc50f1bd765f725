// SPDX-License-Identifier: Apache-2.0
// Phase 3 played through the simulator like a child: groups taken off the rug, taps on other
// kinds, answers, the switch to three-term sums, long visits and random taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/app/LearningRecord.h"
#include "game/phases/phase3/Phase_3.h"
#include "game/screens/commonProgressBar.h"
#include "platform/headless/Simulator.h"
#include "../Timeline.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;
using nlohmann::json;

/// The node name of the thing with `tag`.
std::string thingName(int tag) {
    if (tag >= 1 && tag <= 5) return "toyItems[" + std::to_string(tag - 1) + "]";
    if (tag >= 13 && tag <= 22) return "pencilItems[" + std::to_string(tag - 13) + "]";
    if (tag >= 51 && tag <= 59) return "ballItems[" + std::to_string(tag - 51) + "]";
    return "blockItems[" + std::to_string(tag - 101) + "]";
}

/// One thing to tap per group, in the order taken, and the operands that gives.
struct Round {
    std::vector<int> taps;
    std::vector<int> operands;
};

/// The rounds each kind gives on each arrangement (1a, 1b, 1c, variant 2, variant 3).
Round roundFor(int kind, int column) {
    static const Round table[4][5] = {
        {{{1, 4}, {3, 2}},
         {{1, 4}, {3, 2}},
         {{1, 4}, {3, 2}},
         {{1, 4, 5}, {3, 1, 1}},
         {{1, 4, 5}, {3, 1, 1}}},
        {{{104, 107}, {3, 4}},
         {{103, 104}, {1, 3}},
         {{101, 104}, {2, 3}},
         {{101, 104, 107}, {3, 3, 4}},
         {{101, 104, 107}, {3, 3, 4}}},
        {{{13, 17}, {3, 2}},
         {{13, 16}, {3, 1}},
         {{13, 16}, {3, 1}},
         {{13, 16, 17}, {3, 1, 2}},
         {{13, 16, 19}, {3, 3, 4}}},
        {{}, {}, {}, {{51, 56, 57}, {5, 1, 1}}, {{56, 57, 58}, {1, 1, 2}}},
    };
    return table[kind - 1][column];
}

/// A Phase 3 visit. The phase is built after start-up, so that the draws made while it is
/// built can be pinned.
class Phase3Run {
public:
    explicit Phase3Run(int storedProgress = 0, std::vector<uint32_t> buildDraws = {}, uint32_t seed = 1,
                       bool easierRounds = false)
        : sim(options(storedProgress, seed, easierRounds)) {
        zbtest::startOrThrow(sim);
        engine::injectRandom(std::move(buildDraws));
        engine::Director::getInstance()->replaceScene(Phase_3::scene());
        engine::Director::getInstance()->mainLoop(0.0f);
    }

    Phase_3* phase() const { return dynamic_cast<Phase_3*>(sim.findNode("Phase_3")); }

    void waitUntil(double t) {
        if (t > sim.time()) sim.wait(t - sim.time());
    }

    /// Pins the kind the bubble at time `at` asks for (index 0..3), whatever else draws then.
    void pinBubble(double at, int kindIndex) {
        waitUntil(at - 0.1);
        engine::injectRandom(std::vector<uint32_t>(64, static_cast<uint32_t>(kindIndex)));
        sim.wait(0.2);
        engine::seedRandom(97);
    }

    /// Steps until the phase takes touches again (at most `limit` seconds).
    bool waitForTouch(double limit = 30) {
        double end = sim.time() + limit;
        while (!phase()->isTouchEnabled() && sim.time() < end)
            sim.frames(1);
        return phase()->isTouchEnabled();
    }

    void tapThing(int tag) {
        ASSERT_TRUE(waitForTouch()) << "touch never came back for " << tag;
        ASSERT_TRUE(sim.tapNode(thingName(tag))) << thingName(tag);
    }

    /// Takes the round's groups in the table's order; true when the answer buttons are up.
    Round takeGroups() {
        Phase_3* p = phase();
        int column = p->layoutVariant == 1 ? p->arrangement - 1 : p->layoutVariant + 1;
        Round r = roundFor(p->currentKind, column);
        for (int tag : r.taps)
            tapThing(tag);
        sim.wait(1.1);
        return r;
    }

    /// Index of the button showing the total, or -1.
    int rightButton() const {
        for (int i = 0; i < 4; ++i)
            if (phase()->answerButtons[i]->getTag() == phase()->sumTotal) return i;
        return -1;
    }

    /// Taps the right answer once the buttons have grown; returns the time of the tap.
    double answerRight() {
        sim.wait(1.5);
        waitForTouch();
        int i = rightButton();
        EXPECT_GE(i, 0) << "t=" << sim.time() << " kind " << phase()->currentKind << " variant "
                        << phase()->layoutVariant << " arrangement " << phase()->arrangement << " groups "
                        << phase()->groupsTaken << " total " << phase()->sumTotal;
        double t = sim.time();
        sim.tapNode("answerButtons[" + std::to_string(i) + "]");
        return t;
    }

    /// Taps a button that does not show the total once the buttons have grown.
    void answerWrong() {
        sim.wait(1.5);
        waitForTouch();
        for (int i = 0; i < 4; ++i) {
            const int shown = phase()->answerButtons[i]->getTag();
            if (shown == 0 || shown == phase()->sumTotal) continue;
            EXPECT_TRUE(sim.tapNode("answerButtons[" + std::to_string(i) + "]"));
            return;
        }
        ADD_FAILURE() << "no wrong answer on the board";
    }

    /// Waits for the next round's bubble (at most 18.9 s after the answer) and its touch.
    void nextRound(double answeredAt) {
        waitUntil(answeredAt + 19);
        waitForTouch();
    }

    /// Plays one whole round, with one wrong answer before the right one when `miss`, and waits
    /// for the next bubble's touch; returns the round's number of terms.
    int playRound(bool miss = false) {
        Round r = takeGroups();
        const int terms = phase()->groupsTaken;
        int total = 0;
        for (int v : r.operands)
            total += v;
        EXPECT_EQ(static_cast<int>(r.operands.size()), terms) << "every group of the rug's form taken";
        EXPECT_EQ(phase()->sumTotal, total);
        if (miss) answerWrong();
        nextRound(answerRight());
        return terms;
    }

    size_t count(const std::string& file) const {
        size_t n = 0;
        for (const json& e : sim.events("sfx.play"))
            if (e["file"] == file) ++n;
        return n;
    }

    Simulator sim;

private:
    static Options options(int storedProgress, uint32_t seed, bool easierRounds) {
        Options o;
        o.seed = seed;
        o.sets = {{"isFirst_Install", "1"}, {"DoneValOfPhase3", std::to_string(storedProgress)}};
        if (easierRounds) o.sets.push_back({game::EasierRounds::kSwitchKey, "true"});
        return o;
    }
};

/// The draws made while the phase is built, for an arrangement of variant 1 (0..2 for 1a..1c)
/// or for variant 2 or 3.
std::vector<uint32_t> variantOneDraws(int arrangementIndex) {
    return {0, 0, static_cast<uint32_t>(arrangementIndex)}; // toy picture, block picture, arrangement
}
std::vector<uint32_t> threeTermDraws(int variant) {
    return {static_cast<uint32_t>(variant - 2), 0, 0}; // variant, toy picture, block picture
}

TEST(Phase3Rug, EveryKindAndArrangementGivesItsOperandsAndTotal) {
    struct Case {
        int column; // 0..2 arrangements 1a..1c, 3 variant 2, 4 variant 3
        int kind;
    };
    std::vector<Case> cases;
    for (int column = 0; column < 5; ++column)
        for (int kind = 1; kind <= (column < 3 ? 3 : 4); ++kind)
            cases.push_back({column, kind});
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " kind " + std::to_string(c.kind));
        Phase3Run run(c.column < 3 ? 0 : 3,
                      c.column < 3 ? variantOneDraws(c.column) : threeTermDraws(c.column - 1));
        run.pinBubble(8, c.kind - 1);
        Phase_3* p = run.phase();
        ASSERT_EQ(p->currentKind, c.kind);
        Round expected = roundFor(c.kind, c.column);
        run.takeGroups();

        std::vector<int> operands = {p->firstOperand};
        if (expected.operands.size() == 3) operands.push_back(p->secondOperand);
        operands.push_back(p->lastOperand);
        EXPECT_EQ(operands, expected.operands);
        int total = 0;
        for (int v : expected.operands)
            total += v;
        EXPECT_EQ(p->sumTotal, total);
        for (size_t i = 0; i < expected.operands.size(); ++i)
            EXPECT_EQ(p->operandDigits[i]->getImageFile(),
                      "Number_" + std::to_string(expected.operands[i]) + ".png");
        EXPECT_GE(run.rightButton(), 0) << "the total is among the buttons";
    }
}

TEST(Phase3Rug, ToysFourAndFiveTakenFirstMakeTwoTheFirstOperand) {
    Phase3Run run(0, variantOneDraws(0));
    run.pinBubble(8, 0);
    Phase_3* p = run.phase();
    run.tapThing(4);
    // On the way, both fly to the first slot's gather point.
    run.sim.wait(0.5);
    for (int i : {3, 4}) {
        EXPECT_LT(p->toyItems[i]->getPositionX(), 400);
        EXPECT_GT(p->toyItems[i]->getPositionY(), 300);
    }
    run.sim.wait(0.6);
    EXPECT_EQ(p->firstOperand, 2);
    EXPECT_FLOAT_EQ(p->toyItems[3]->getPositionX(), 167);
    EXPECT_FLOAT_EQ(p->toyItems[4]->getPositionX(), 263);
    EXPECT_FLOAT_EQ(p->toyItems[3]->getPositionY(), 476);

    run.tapThing(1);
    run.sim.wait(1.1);
    EXPECT_EQ(p->lastOperand, 3);
    EXPECT_EQ(p->sumTotal, 5);
    const float row[3] = {397, 493, 581};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(p->toyItems[i]->getPositionX(), row[i]);
}

TEST(Phase3Rug, ATapOnAnotherKindShrinksItsGroupAndChangesNothingInTheSum) {
    Phase3Run run(0, variantOneDraws(0));
    run.pinBubble(8, 2); // pencils
    Phase_3* p = run.phase();
    ASSERT_TRUE(run.waitForTouch());
    size_t spokenFour = run.count("sound_4.mp3");
    run.tapThing(107); // blocks 107..110, a group of four
    run.sim.wait(1.2);
    for (int i = 6; i < 10; ++i)
        EXPECT_FLOAT_EQ(p->blockItems[i]->getScale(), 0) << i;
    EXPECT_EQ(run.count("wrong tap.mp3"), 1u);
    EXPECT_EQ(run.count("sound_4.mp3"), spokenFour + 1);
    EXPECT_EQ(p->groupsTaken, 0);
    EXPECT_EQ(p->operandIndex, 0);
    for (int flag : p->groupTaken)
        EXPECT_EQ(flag, 0);
    // The shrunk blocks cannot be hit again, and the round goes on as before.
    run.tapThing(107);
    EXPECT_EQ(run.count("wrong tap.mp3"), 1u);
    run.takeGroups();
    EXPECT_EQ(p->firstOperand, 3);
    EXPECT_EQ(p->lastOperand, 2);
    EXPECT_EQ(p->sumTotal, 5);
}

// Every third first-try success is a progress step and raises the difficulty by one; the
// third step (the ninth such round) brings three-term sums.
TEST(Phase3Rounds, TheThirdProgressStepSwitchesToThreeTerms) {
    Phase3Run run;
    Phase_3* p = run.phase();
    run.waitForTouch();
    for (int round = 1; round <= 9; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(p->layoutVariant, 1);
        EXPECT_FALSE(p->scoreFrames[3]->isVisible());
        run.takeGroups();
        EXPECT_FLOAT_EQ(p->answerButtons[3]->getScale(), 0) << "three buttons in a two-term round";
        double t = run.answerRight();
        EXPECT_EQ(p->difficulty, round / 3);
        EXPECT_EQ(p->progressLayer->isScheduled("increaseProgressValue"), round % 3 == 0);
        run.nextRound(t);
    }
    // Each step was taken by the progress layer 7 s after its answer and stored at once.
    std::vector<int> stored;
    for (const json& e : run.sim.events("store.set"))
        if (e["key"] == "DoneValOfPhase3") stored.push_back(e["value"]);
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(p->scoreFrames[3]->isVisible());
    for (auto* frame : p->scoreFrames)
        EXPECT_NEAR(frame->getScale(), 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(p->scoreFrames[1]->getPositionX(), 500);
    EXPECT_FLOAT_EQ(p->scoreFrames[2]->getPositionX(), 878);
    EXPECT_TRUE(p->layoutVariant == 2 || p->layoutVariant == 3);
    run.takeGroups();
    EXPECT_EQ(p->groupsTaken, 3);
    int shown = 0;
    for (auto* button : p->answerButtons)
        shown += button->getTag() != 0;
    EXPECT_EQ(shown, 4);
}

TEST(Phase3Rounds, StoredProgressThreeGivesThreeTermsFromTheStart) {
    for (int stored : {0, 2, 3, 7}) {
        Phase3Run run(stored);
        Phase_3* p = run.phase();
        bool three = stored >= 3;
        EXPECT_EQ(p->scoreFrames[3]->isVisible(), three) << stored;
        EXPECT_EQ(p->plusSigns[1]->isVisible(), three) << stored;
        EXPECT_EQ(p->layoutVariant != 1, three) << stored;
        EXPECT_EQ(p->answerMode, three ? 2 : 0) << stored;
    }
}

TEST(Phase3Answers, TheBoardShowsDistinctNumbersWithTheTotalAndTheHintOnce) {
    bool replaced = false;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        for (int stored : {0, 3}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " stored " + std::to_string(stored));
            Phase3Run run(stored, {}, seed);
            Phase_3* p = run.phase();
            run.waitForTouch();
            run.takeGroups();
            size_t n = stored >= 3 ? 4 : 3;
            std::set<int> shown;
            for (size_t i = 0; i < n; ++i) {
                int v = p->answerButtons[i]->getTag();
                EXPECT_EQ(v, p->choiceValues[i]);
                EXPECT_GE(v, 1);
                EXPECT_LE(v, 15);
                EXPECT_EQ(p->answerDigits[i]->getImageFile(), "Number_" + std::to_string(v) + ".png");
                shown.insert(v);
            }
            EXPECT_EQ(shown.size(), n) << "distinct";
            EXPECT_TRUE(shown.count(p->sumTotal));
            EXPECT_TRUE(p->hintShown);
            for (const json& e : run.sim.events("log"))
                if (e["text"].get<std::string>().rfind("===>No_Total_VisibleBlk=", 0) == 0) replaced = true;
        }
    }
    EXPECT_TRUE(replaced) << "some board had to put the total in place of a drawn number";

    int values[15] = {};
    Phase3Run run;
    run.phase()->GenerateRandomUniqueValueS(1, values);
    EXPECT_EQ(values[0], 1);
}

// Every group closes the bubble again, but its sound plays once a round; the hint hand points
// at the first board of the visit only.
TEST(Phase3Rounds, TheBubbleSoundOncePerRoundAndTheHintOncePerVisit) {
    for (int stored : {0, 3}) {
        Phase3Run run(stored);
        Phase_3* p = run.phase();
        engine::Node* hand = run.sim.findNode("hintLayer/hand");
        ASSERT_NE(hand, nullptr);
        run.waitForTouch();
        run.takeGroups();
        EXPECT_EQ(run.count("window pop up close.mp3"), 1u) << stored;
        run.sim.wait(1.6);
        int right = run.rightButton();
        EXPECT_FLOAT_EQ(hand->getPositionX(), p->answerButtons[right]->getPositionX() + 50) << stored;
        EXPECT_EQ(hand->getOpacity(), 255);
        run.nextRound(run.answerRight());
        EXPECT_EQ(hand->getOpacity(), 0) << "hidden by the right answer";
        run.takeGroups();
        EXPECT_EQ(run.count("window pop up close.mp3"), 2u) << stored;
        run.sim.wait(2);
        EXPECT_EQ(hand->getOpacity(), 0) << "not shown at the second board";
    }
}

TEST(Phase3Input, TouchIsOffForTheFirstNineAndAHalfSeconds) {
    Phase3Run run(0, variantOneDraws(0));
    Phase_3* p = run.phase();
    // Each tap takes two frames: the taps run from each start time until just before 9.5 s.
    for (double t : {1.0, 5.0, 8.5, 9.3}) {
        run.waitUntil(t);
        for (int tag : {1, 4, 13, 17, 104, 107})
            if (run.sim.time() < 9.47) run.sim.tapNode(thingName(tag));
        if (run.sim.time() < 9.47) run.sim.tapNode("helpMonkey");
    }
    EXPECT_EQ(run.count("tap button.mp3"), 0u);
    EXPECT_EQ(run.count("wrong tap.mp3"), 0u);
    EXPECT_EQ(p->groupsTaken, 0);
    EXPECT_EQ(p->voiceId, 0u);
    run.waitUntil(9.55);
    EXPECT_TRUE(p->isTouchEnabled());
}

TEST(Phase3Visit, TwentyRoundsLeaveTheSceneTheSameSize) {
    Phase3Run run;
    run.waitForTouch();
    run.playRound();
    size_t afterFirst = run.sim.runningScene()->countSubtree();
    size_t timersAfterFirst = engine::Director::getInstance()->getScheduler()->timerCount();
    for (int round = 2; round <= 20; ++round)
        run.playRound();
    EXPECT_EQ(run.sim.runningScene()->countSubtree(), afterFirst);
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->timerCount(), timersAfterFirst);
}

// Random taps anywhere, at any time: the phase never takes a group twice, never takes more
// groups than the sum has terms, and its operands always come from the groups taken.
TEST(Phase3Input, RandomTapsNeverCorruptTheRound) {
    std::mt19937 rng(20261223);
    Phase3Run run(0, {}, 5);
    Phase_3* p = run.phase();
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768), pause(0, 0.6f), jitter(-25, 25);
    std::vector<std::string> targets = {"answerButtons[0]", "answerButtons[1]", "answerButtons[2]",
                                        "answerButtons[3]", "helpMonkey"};
    for (int tag : {1, 2, 3, 4, 5, 13, 16, 17, 19, 22, 51, 55, 56, 57, 58, 101, 103, 104, 107, 110})
        targets.push_back(thingName(tag));
    while (run.sim.time() < 600) {
        float tx = x(rng), ty = y(rng);
        // Half the taps go near something a child would aim at.
        if (rng() % 2) {
            engine::Node* aim = run.sim.findNode(targets[rng() % targets.size()]);
            if (aim) {
                engine::Rect box = aim->getWorldBoundingBox();
                tx = box.getMidX() + jitter(rng);
                ty = box.getMidY() + jitter(rng);
            }
        }
        if (tx < 140 && ty < 150) continue; // the level button leaves the phase
        run.sim.tap(tx, ty);
        run.sim.wait(pause(rng));

        int flags = 0;
        for (int f : p->groupTaken)
            flags += f != 0;
        ASSERT_EQ(flags, p->groupsTaken) << "t=" << run.sim.time();
        ASSERT_LE(p->groupsTaken, p->termCount());
        ASSERT_LE(p->operandIndex, p->groupsTaken);
        if (run.rightButton() >= 0 && p->sumTotal > 0) {
            int sum = p->firstOperand + p->lastOperand + (p->termCount() == 3 ? p->secondOperand : 0);
            ASSERT_EQ(p->sumTotal, sum);
            ASSERT_GE(p->firstOperand, 1);
            ASSERT_LE(p->sumTotal, 10);
        }
    }
    EXPECT_GE(run.count("LET'S TRY AGAIN .mp3"), 5u) << "the taps got through whole rounds";
}

} // namespace

namespace {

// The replayable round script runs to its end and the child hears the whole sum.
TEST(Phase3Scenario, TheRoundScriptSpeaksTheSumAndStartsTheNextRound) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/phase3_round.sim");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    Simulator sim(Options{.start = "Phase_3"});
    ASSERT_TRUE(zbtest::started(sim));
    std::string error;
    ASSERT_TRUE(sim.runScript(text.str(), &error)) << error;
    EXPECT_FALSE(sim.gameFailed());
    std::vector<std::string> heard;
    for (const json& e : sim.events("sfx.play")) {
        std::string f = e["file"];
        if (f.rfind("sound_", 0) == 0 || f == "PLUS.mp3" || f == "EQUALS.mp3") heard.push_back(f);
    }
    // Group sizes at the taps, the wrong and the right answer, then the spoken sum.
    std::vector<std::string> expected = {"sound_2.mp3", "sound_3.mp3", "sound_2.mp3",
                                         "sound_5.mp3", "sound_2.mp3", "PLUS.mp3",
                                         "sound_3.mp3", "EQUALS.mp3",  "sound_5.mp3"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(sim.events("scene").back()["name"], "Phase_3");
    auto* p = dynamic_cast<Phase_3*>(sim.findNode("Phase_3"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->groupsTaken, 0) << "a new round";
    EXPECT_EQ(p->correctStreak, 0) << "the answer came after a wrong one";
}

} // namespace

namespace {

// The back key and the level button do nothing for the first 2 s; after that either leaves for
// the level screen at once, even in the middle of a round, and nothing of the round goes on.
TEST(Phase3Input, TheBackKeyAndTheLevelButtonLeaveAfterTwoSeconds) {
    for (bool useBackKey : {true, false}) {
        SCOPED_TRACE(useBackKey ? "back key" : "level button");
        Phase3Run run;
        auto leave = [&] { useBackKey ? run.sim.back() : (void)run.sim.tapNode("levelButton"); };
        run.waitUntil(1.5);
        leave();
        EXPECT_TRUE(run.sim.events("transition").back()["to"] == "Phase_3");
        run.waitUntil(9.7); // mid-round: the bubble is up
        size_t before = run.sim.events("sfx.play").size();
        leave();
        auto transitions = run.sim.events("transition");
        EXPECT_EQ(transitions.back()["to"], "Level_screen");
        EXPECT_EQ(run.count("Other button.mp3"), useBackKey ? 0u : 1u);
        run.sim.wait(20);
        EXPECT_EQ(run.sim.events("scene").back()["name"], "Level_screen");
        for (size_t i = before; i < run.sim.events("sfx.play").size(); ++i) {
            std::string f = run.sim.events("sfx.play")[i]["file"];
            EXPECT_TRUE(f.rfind("ph3_", 0) != 0 && f != "window pop up open.mp3") << f;
        }
    }
}

// The monkey repeats an instruction and holds touch for its length; tapped again while a voice
// plays it does nothing.
TEST(Phase3Input, TheMonkeyHoldsTouchForItsVoice) {
    Phase3Run run;
    Phase_3* p = run.phase();
    run.waitForTouch();
    run.sim.rand({0});
    double t = run.sim.time();
    run.sim.tapNode("helpMonkey");
    EXPECT_EQ(run.count("ph3_MIKE NEEDS ALL THE TOYS CLICK ON THE TOY WHICH MIKE NEEDS .mp3"), 1u);
    EXPECT_FALSE(p->isTouchEnabled());
    EXPECT_NE(p->voiceId, 0u);
    p->setTouchEnabled(true); // even with touch on, a playing voice keeps the monkey quiet
    run.sim.tapNode("helpMonkey");
    EXPECT_EQ(run.count("ph3_MIKE NEEDS ALL THE TOYS CLICK ON THE TOY WHICH MIKE NEEDS .mp3") +
                  run.count("ph3_CLICK ON ALL THE MATCHING TOYS TO TAKE THEM AWAY  FROM THE RUG .mp3") +
                  run.count("ph3_COUNT THE NUMBERS OF TOY YOU PUTTING THEM AWAY .mp3"),
              1u);
    p->setTouchEnabled(false);
    run.waitUntil(t + 4.1);
    EXPECT_FALSE(p->isTouchEnabled());
    run.waitUntil(t + 4.3);
    EXPECT_TRUE(p->isTouchEnabled());
    EXPECT_EQ(p->voiceId, 0u);
    // With no voice held, play_sound leaves touch as it is.
    p->setTouchEnabled(false);
    p->play_sound();
    EXPECT_FALSE(p->isTouchEnabled());
}

} // namespace

namespace {

// Leaving Phase 3 between a step-earning answer and its step (7 s later) stores the step at
// once, and nothing of the round (praise, jump, spoken sum, the answer's burst, the step) sounds
// behind the fade to the level screen.
TEST(Phase3Leaving, KeepsTheEarnedStepAndStopsTheWholeRound) {
    for (const char* way : {"back key", "home button"}) {
        SCOPED_TRACE(way);
        Phase3Run run;
        Phase_3* p = run.phase();
        ASSERT_TRUE(run.waitForTouch());
        p->correctStreak = 2;
        run.takeGroups();
        run.answerRight();
        run.sim.wait(0.5);
        size_t from = run.sim.trace().size();
        if (std::string(way) == "back key")
            run.sim.back();
        else
            ASSERT_TRUE(run.sim.tapNode("levelButton"));
        run.sim.wait(8);

        std::vector<std::string> writes, sounds, scenes;
        bool flushed = false;
        bool nextScreen = false;
        for (size_t i = from; i < run.sim.trace().size(); ++i) {
            const json& e = run.sim.trace()[i];
            if (e["ev"] == "store.set" && e["key"] == "DoneValOfPhase3") writes.push_back(e["value"].dump());
            if (e["ev"] == "store.flush" && !writes.empty()) flushed = true;
            if (e["ev"] == "scene") {
                scenes.push_back(e["name"]);
                nextScreen = true;
            }
            if (e["ev"] == "sfx.play" && !nextScreen) sounds.push_back(e["file"]);
        }
        EXPECT_EQ(writes, std::vector<std::string>{"1"});
        EXPECT_TRUE(flushed);
        EXPECT_EQ(scenes, std::vector<std::string>{"Level_screen"});
        std::vector<std::string> click;
        if (std::string(way) == "home button") click.push_back("Other button.mp3");
        EXPECT_EQ(sounds, click);
    }
}

// A voice that ends between a round's restart and the next bubble (here the help monkey's,
// asked for 11.5 s after the answer) gives touch back before the bubble has chosen its kind: a
// tap then takes nothing from the new rug, and the next round plays to its answer with a sum
// that matches the things in the row.
TEST(Phase3Rounds, NoGroupIsTakenBeforeTheNewBubbleAsks) {
    Phase3Run run(0, variantOneDraws(0));
    run.pinBubble(8, 0); // toys
    Phase_3* p = run.phase();
    run.takeGroups();
    double answered = run.answerRight();
    run.waitUntil(answered + 11.5);
    ASSERT_TRUE(p->isTouchEnabled());
    engine::injectRandom({0}); // the longest instruction, 4.22 s
    ASSERT_TRUE(run.sim.tapNode("helpMonkey"));
    run.waitUntil(answered + 15.8);
    ASSERT_TRUE(p->isTouchEnabled()) << "the voice has ended after the restart";
    size_t taps = run.count("tap button.mp3");
    ASSERT_TRUE(run.sim.tapNode(thingName(1))); // a toy of the old round's kind, on the new rug
    run.sim.wait(0.1);
    EXPECT_EQ(p->groupsTaken, 0);
    EXPECT_EQ(run.count("tap button.mp3"), taps);

    run.pinBubble(answered + 16, 1); // blocks
    ASSERT_EQ(p->currentKind, 2);
    Round r = run.takeGroups();
    int total = 0;
    for (int v : r.operands)
        total += v;
    EXPECT_EQ(p->groupsTaken, static_cast<int>(r.operands.size()));
    EXPECT_EQ(p->sumTotal, total);
    EXPECT_GE(run.rightButton(), 0) << "the round reaches its answer buttons";
}

} // namespace

namespace {

// Phase 3's rounds after the right answer's tap, event by event, up to the next bubble's
// touch: two-term and three-term rounds, each with and without a progress step.
TEST(Phase3Timeline, EachKindOfRoundAfterItsAnswer) {
    struct Case {
        const char* name;
        bool threeTerms;
        bool earnsStep;
        double seconds;
        std::vector<zbtest::TimelineEvent> expected;
    } cases[] = {
        {"two terms",
         false,
         false,
         17.6,
         {
             {0.000, "store LearnPhase3_HighestStep=0"},
             {0.000, "store LearnPhase3_Rounds=1"},
             {0.000, "store LearnPhase3_FirstTry=1"},
             {0.000, "store LearnPhase3_LargestNumber=5"},
             {0.000, "store LearnPhase3_LastDay=20260105"},
             {0.000, "sound EYE ROTATE 01.mp3"},
             {0.000, "anim boy down_Eb"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound sound_5.mp3"},
             {0.267, "anim boy Idle_Eb"},
             {0.267, "anim boy Idle"},
             {0.800, "anim boy Jump"},
             {0.800, "anim boy Idle"},
             {0.800, "sound ph3_yay.mp3"},
             {1.900, "sound Ph1_WOW YOU CORRECT .mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.267, "anim dog left"},
             {2.267, "anim dog Idle"},
             {3.900, "sound sound_3.mp3"},
             {3.900, "touch off"},
             {4.267, "sound EYE ROTATE.mp3"},
             {4.267, "anim boy Right_Eb"},
             {4.267, "anim boy Idle"},
             {4.900, "sound PLUS.mp3"},
             {5.217, "touch on"},
             {5.900, "sound sound_2.mp3"},
             {6.267, "anim boy Idle_Eb"},
             {6.267, "anim boy Idle"},
             {6.900, "sound EQUALS.mp3"},
             {7.900, "sound sound_5.mp3"},
             {8.267, "anim dog left"},
             {8.267, "anim dog Idle"},
             {9.400, "sound box open.mp3"},
             {9.400, "anim box Open"},
             {9.400, "sound object mix.mp3"},
             {9.400, "sound object mix.mp3"},
             {9.400, "sound object mix.mp3"},
             {10.267, "anim dog left"},
             {10.267, "anim dog Idle"},
             {12.267, "sound EYE ROTATE.mp3"},
             {12.267, "anim boy Right_Eb"},
             {12.267, "anim boy Idle"},
             {12.400, "sound box close.mp3"},
             {12.400, "anim box Close"},
             {12.400, "anim box Toung_Animation"},
             {12.400, "sound object put sparkle.mp3"},
             {12.400, "sound object put sparkle.mp3"},
             {12.400, "sound object put sparkle.mp3"},
             {13.200, "sound tongue sound.mp3"},
             {14.000, "sound LET'S TRY AGAIN .mp3"},
             {14.000, "touch off"},
             {14.267, "anim dog Down"},
             {14.267, "anim dog Idle"},
             {16.000, "sound window pop up open.mp3"},
             {16.000, "anim boy Up_Eb"},
             {16.000, "anim boy Idle"},
             {16.000, "sound random_sound3.mp3"},
             {16.267, "anim dog Down"},
             {16.267, "anim dog Idle"},
             {17.500, "touch on"},
         }},
        {"two terms, step",
         false,
         true,
         17.6,
         {
             {0.000, "store LearnPhase3_HighestStep=0"},
             {0.000, "store LearnPhase3_Rounds=1"},
             {0.000, "store LearnPhase3_FirstTry=1"},
             {0.000, "store LearnPhase3_LargestNumber=5"},
             {0.000, "store LearnPhase3_LastDay=20260105"},
             {0.000, "sound EYE ROTATE 01.mp3"},
             {0.000, "anim boy down_Eb"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound sound_5.mp3"},
             {0.267, "anim boy Idle_Eb"},
             {0.267, "anim boy Idle"},
             {0.800, "anim boy Jump"},
             {0.800, "anim boy Idle"},
             {0.800, "sound ph3_yay.mp3"},
             {1.900, "sound Ph1_WOW YOU CORRECT .mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.267, "anim dog left"},
             {2.267, "anim dog Idle"},
             {3.900, "sound sound_3.mp3"},
             {3.900, "touch off"},
             {4.267, "sound EYE ROTATE.mp3"},
             {4.267, "anim boy Right_Eb"},
             {4.267, "anim boy Idle"},
             {4.900, "sound PLUS.mp3"},
             {5.217, "touch on"},
             {5.900, "sound sound_2.mp3"},
             {6.267, "anim boy Idle_Eb"},
             {6.267, "anim boy Idle"},
             {6.900, "sound EQUALS.mp3"},
             {7.000, "store LearnPhase3_HighestStep=1"},
             {7.000, "store DoneValOfPhase3=1"},
             {7.000, "touch off"},
             {7.000, "back key off"},
             {7.900, "sound sound_5.mp3"},
             {8.267, "anim dog left"},
             {8.267, "anim dog Idle"},
             {8.500, "sound PARTICLE.mp3"},
             {9.400, "sound box open.mp3"},
             {9.400, "anim box Open"},
             {9.400, "sound object mix.mp3"},
             {9.400, "sound object mix.mp3"},
             {9.400, "sound object mix.mp3"},
             {10.267, "anim dog left"},
             {10.267, "anim dog Idle"},
             {11.000, "touch on"},
             {11.000, "back key on"},
             {12.267, "sound EYE ROTATE.mp3"},
             {12.267, "anim boy Right_Eb"},
             {12.267, "anim boy Idle"},
             {12.400, "sound box close.mp3"},
             {12.400, "anim box Close"},
             {12.400, "anim box Toung_Animation"},
             {12.400, "sound object put sparkle.mp3"},
             {12.400, "sound object put sparkle.mp3"},
             {12.400, "sound object put sparkle.mp3"},
             {13.200, "sound tongue sound.mp3"},
             {14.000, "sound LET'S TRY AGAIN .mp3"},
             {14.000, "touch off"},
             {14.267, "anim dog Down"},
             {14.267, "anim dog Idle"},
             {16.000, "sound window pop up open.mp3"},
             {16.000, "anim boy Up_Eb"},
             {16.000, "anim boy Idle"},
             {16.000, "sound random_sound3.mp3"},
             {16.267, "anim dog Down"},
             {16.267, "anim dog Idle"},
             {17.500, "touch on"},
         }},
        {"three terms",
         true,
         false,
         20.5,
         {
             {0.000, "store LearnPhase3_HighestStep=0"},
             {0.000, "store LearnPhase3_Rounds=1"},
             {0.000, "store LearnPhase3_FirstTry=1"},
             {0.000, "store LearnPhase3_LargestNumber=5"},
             {0.000, "store LearnPhase3_LastDay=20260105"},
             {0.000, "sound EYE ROTATE 01.mp3"},
             {0.000, "anim boy down_Eb"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound sound_5.mp3"},
             {0.267, "anim boy Idle_Eb"},
             {0.267, "anim boy Idle"},
             {0.800, "anim boy Jump"},
             {0.800, "anim boy Idle"},
             {0.800, "sound ph3_yipeee.mp3"},
             {1.900, "sound Ph1_GOOD JOB .mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.267, "anim boy Idle_Eb"},
             {2.267, "anim boy Idle"},
             {3.900, "sound sound_3.mp3"},
             {3.900, "touch off"},
             {4.267, "sound EYE ROTATE 01.mp3"},
             {4.267, "anim boy Left_Eb"},
             {4.267, "anim boy Idle"},
             {4.900, "sound PLUS.mp3"},
             {4.933, "touch on"},
             {5.900, "sound sound_1.mp3"},
             {6.267, "anim dog Idle_Eb"},
             {6.267, "anim dog Idle"},
             {6.900, "sound PLUS.mp3"},
             {7.900, "sound sound_1.mp3"},
             {8.267, "sound EYE ROTATE.mp3"},
             {8.267, "anim boy Right_Eb"},
             {8.267, "anim boy Idle"},
             {8.900, "sound EQUALS.mp3"},
             {9.900, "sound sound_5.mp3"},
             {10.267, "anim dog left"},
             {10.267, "anim dog Idle"},
             {12.267, "anim dog left"},
             {12.267, "anim dog Idle"},
             {12.400, "sound box open.mp3"},
             {12.400, "anim box Open"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {14.267, "anim boy Idle_Eb"},
             {14.267, "anim boy Idle"},
             {15.400, "sound box close.mp3"},
             {15.400, "anim box Close"},
             {15.400, "anim box Toung_Animation"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {16.200, "sound tongue sound.mp3"},
             {16.267, "anim dog Down"},
             {16.267, "anim dog Idle"},
             {16.900, "sound LET'S TRY AGAIN .mp3"},
             {16.900, "touch off"},
             {18.267, "anim dog Up"},
             {18.267, "anim dog Idle"},
             {18.900, "sound window pop up open.mp3"},
             {18.900, "anim boy Up_Eb"},
             {18.900, "anim boy Idle"},
             {18.900, "sound random_sound5.mp3"},
             {20.267, "anim boy Idle_Eb"},
             {20.267, "anim boy Idle"},
             {20.400, "touch on"},
         }},
        {"three terms, step",
         true,
         true,
         20.5,
         {
             {0.000, "store LearnPhase3_HighestStep=0"},
             {0.000, "store LearnPhase3_Rounds=1"},
             {0.000, "store LearnPhase3_FirstTry=1"},
             {0.000, "store LearnPhase3_LargestNumber=5"},
             {0.000, "store LearnPhase3_LastDay=20260105"},
             {0.000, "sound EYE ROTATE 01.mp3"},
             {0.000, "anim boy down_Eb"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound sound_5.mp3"},
             {0.267, "anim boy Idle_Eb"},
             {0.267, "anim boy Idle"},
             {0.800, "anim boy Jump"},
             {0.800, "anim boy Idle"},
             {0.800, "sound ph3_yipeee.mp3"},
             {1.900, "sound Ph1_GOOD JOB .mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.267, "anim boy Idle_Eb"},
             {2.267, "anim boy Idle"},
             {3.900, "sound sound_3.mp3"},
             {3.900, "touch off"},
             {4.267, "sound EYE ROTATE 01.mp3"},
             {4.267, "anim boy Left_Eb"},
             {4.267, "anim boy Idle"},
             {4.900, "sound PLUS.mp3"},
             {4.933, "touch on"},
             {5.900, "sound sound_1.mp3"},
             {6.267, "anim dog Idle_Eb"},
             {6.267, "anim dog Idle"},
             {6.900, "sound PLUS.mp3"},
             {7.000, "store LearnPhase3_HighestStep=4"},
             {7.000, "store DoneValOfPhase3=4"},
             {7.000, "touch off"},
             {7.000, "back key off"},
             {7.900, "sound sound_1.mp3"},
             {8.267, "sound EYE ROTATE.mp3"},
             {8.267, "anim boy Right_Eb"},
             {8.267, "anim boy Idle"},
             {8.500, "sound PARTICLE.mp3"},
             {8.900, "sound EQUALS.mp3"},
             {9.900, "sound sound_5.mp3"},
             {10.267, "anim dog left"},
             {10.267, "anim dog Idle"},
             {11.000, "touch on"},
             {11.000, "back key on"},
             {12.267, "anim dog left"},
             {12.267, "anim dog Idle"},
             {12.400, "sound box open.mp3"},
             {12.400, "anim box Open"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {12.400, "sound object mix.mp3"},
             {14.267, "anim boy Idle_Eb"},
             {14.267, "anim boy Idle"},
             {15.400, "sound box close.mp3"},
             {15.400, "anim box Close"},
             {15.400, "anim box Toung_Animation"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {15.400, "sound object put sparkle.mp3"},
             {16.200, "sound tongue sound.mp3"},
             {16.267, "anim dog Down"},
             {16.267, "anim dog Idle"},
             {16.900, "sound LET'S TRY AGAIN .mp3"},
             {16.900, "touch off"},
             {18.267, "anim dog Up"},
             {18.267, "anim dog Idle"},
             {18.900, "sound window pop up open.mp3"},
             {18.900, "anim boy Up_Eb"},
             {18.900, "anim boy Idle"},
             {18.900, "sound random_sound5.mp3"},
             {20.267, "anim boy Idle_Eb"},
             {20.267, "anim boy Idle"},
             {20.400, "touch on"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phase3Run run(c.threeTerms ? 3 : 0, c.threeTerms ? threeTermDraws(2) : variantOneDraws(0));
        run.pinBubble(8, 0); // toys
        Phase_3* p = run.phase();
        run.takeGroups();
        run.sim.wait(1.5);
        ASSERT_TRUE(run.waitForTouch());
        p->correctStreak = c.earnsStep ? 2 : 0;
        int right = run.rightButton();
        ASSERT_GE(right, 0);
        zbtest::TimelineRecorder timeline(run.sim, p);
        run.sim.tapNode("answerButtons[" + std::to_string(right) + "]");
        auto got = timeline.run(c.seconds);
        zbtest::expectTimeline(got, c.expected);
    }
}

} // namespace

namespace {

void expectNear(const engine::Node* node, engine::Vec2 at, float within, const std::string& name) {
    ASSERT_NE(node, nullptr) << name;
    EXPECT_NEAR(node->getPositionX(), at.x, within) << name << " x";
    EXPECT_NEAR(node->getPositionY(), at.y, within) << name << " y";
}

// The sum line of each kind of round: frames, signs, operand digits, the buttons' row, the
// total's place and where the flying digit lands. An easier round after three-term rounds lays
// out the whole two-term line again.
TEST(Phase3Layout, TheSumLineOfTwoAndThreeTermRounds) {
    using engine::Vec2;
    using Places = std::vector<std::pair<std::string, Vec2>>;
    const Places twoTerms = {
        {"scoreFrames[1]", {520, 744}},   {"scoreFrames[2]", {793, 744}},   {"plusSigns[0]", {409, 655}},
        {"equalsSign", {654, 655}},       {"operandDigits[0]", {297, 656}}, {"operandDigits[1]", {516, 656}},
        {"answerButtons[0]", {345, 122}}, {"answerButtons[1]", {534, 122}}, {"answerButtons[2]", {728, 122}}};
    struct Case {
        const char* name;
        bool threeTerms;
        bool afterMissedThreeTermRounds; // two of them, with easier rounds on
        Places places;
        float frameScale, digitScale;
        Vec2 total, flyingTarget;
    } cases[] = {
        {"two terms", false, false, twoTerms, 0.8f, 1.0f, {791, 656}, {791, 656}},
        {"three terms",
         true,
         false,
         {{"scoreFrames[1]", {500, 744}},
          {"scoreFrames[2]", {878, 744}},
          {"plusSigns[0]", {400, 664}},
          {"plusSigns[1]", {592, 664}},
          {"equalsSign", {781, 664}},
          {"operandDigits[0]", {297, 666}},
          {"operandDigits[1]", {495, 666}},
          {"operandDigits[2]", {688, 666}},
          {"answerButtons[0]", {564, 122}},
          {"answerButtons[1]", {400, 122}},
          {"answerButtons[2]", {233, 122}},
          {"answerButtons[3]", {728, 122}}},
         0.7f,
         0.8f,
         {877, 666},
         {877, 659}},
        {"two terms, easier after three", false, true, twoTerms, 0.8f, 1.0f, {791, 656}, {791, 656}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool threeTermsStored = c.threeTerms || c.afterMissedThreeTermRounds;
        Phase3Run run(threeTermsStored ? 3 : 0, threeTermsStored ? threeTermDraws(2) : variantOneDraws(0), 1,
                      c.afterMissedThreeTermRounds);
        run.pinBubble(8, 0);
        Phase_3* p = run.phase();
        if (c.afterMissedThreeTermRounds) {
            ASSERT_EQ(run.playRound(true), 3);
            ASSERT_EQ(run.playRound(true), 3);
        }
        run.takeGroups();
        ASSERT_EQ(p->groupsTaken, c.threeTerms ? 3 : 2);
        for (const auto& [name, at] : c.places)
            expectNear(run.sim.findNode(name), at, 0.01f, name);
        for (int i = 0; i < (c.threeTerms ? 3 : 2); ++i)
            EXPECT_FLOAT_EQ(p->operandDigits[i]->getScale(), c.digitScale) << i;
        for (auto* frame : p->scoreFrames)
            EXPECT_NEAR(frame->getScale(), c.frameScale, 1e-6);
        EXPECT_EQ(p->scoreFrames[3]->isVisible(), c.threeTerms);
        EXPECT_EQ(p->plusSigns[1]->isVisible(), c.threeTerms);
        EXPECT_EQ(p->answerButtons[3]->getTag() != 0, c.threeTerms) << "the fourth button";
        const Vec2 from = p->answerButtons[run.rightButton()]->getPosition();
        const double tapped = run.answerRight();
        expectNear(p->resultDigit, c.total, 0.01f, "resultDigit");
        // The flying digit moves in a straight line from its button to its target, which it
        // reaches 1.8 s after the tap: near the end it stands on that line, just short of it.
        run.waitUntil(tapped + 1.75);
        engine::Node* flying = run.sim.findNode("flyingDigit");
        ASSERT_NE(flying, nullptr);
        const Vec2 way = c.flyingTarget - from, gone = flying->getPosition() - from;
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        EXPECT_NEAR((way.x * gone.y - way.y * gone.x) / length, 0, 2) << "off the line to the target";
        EXPECT_NEAR((way.x * gone.x + way.y * gone.y) / (length * length), 0.95, 0.03) << "along the line";
    }
}

// A wrong answer dims its button and speaks its number once; a second tap on it is silent.
// Once the last group is taken only the kind in play stays on the rug.
TEST(Phase3Answers, AWrongAnswerIsDimmedAndASecondTapIsSilent) {
    Phase3Run run(0, variantOneDraws(0));
    run.pinBubble(8, 0);
    Phase_3* p = run.phase();
    run.takeGroups();
    const engine::Vec2 away(10000, 10000);
    for (auto* things : {p->blockItems, p->pencilItems})
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(things[i]->getPosition(), away) << "another kind left on the rug";
    run.sim.wait(1.5);
    ASSERT_TRUE(run.waitForTouch());
    int wrong = run.rightButton() == 0 ? 1 : 0;
    size_t wrongTaps = run.count("wrong tap.mp3");
    ASSERT_TRUE(run.sim.tapNode("answerButtons[" + std::to_string(wrong) + "]"));
    EXPECT_EQ(p->answerDigits[wrong]->getOpacity(), 100);
    EXPECT_EQ(run.count("wrong tap.mp3"), wrongTaps + 1);
    EXPECT_FALSE(p->noMistake);
    run.sim.wait(2.5);
    ASSERT_TRUE(run.waitForTouch());
    size_t sounds = run.sim.events("sfx.play").size();
    ASSERT_TRUE(run.sim.tapNode("answerButtons[" + std::to_string(wrong) + "]"));
    run.sim.wait(0.2);
    EXPECT_EQ(run.sim.events("sfx.play").size(), sounds) << "the dimmed button says nothing";
}

/// Plays a two-term round of toys with two wrong answers before the right one: from the start
/// of a visit, or after two missed three-term rounds with easier rounds on.
void countsTheSumLineOfToys(bool easierAfterThreeTermRounds) {
    Phase3Run run(easierAfterThreeTermRounds ? 3 : 0,
                  easierAfterThreeTermRounds ? threeTermDraws(2) : variantOneDraws(0), 1,
                  easierAfterThreeTermRounds);
    run.pinBubble(8, 0);
    Phase_3* p = run.phase();
    if (easierAfterThreeTermRounds) {
        run.playRound(true);
        run.takeGroups();
        run.answerWrong();
        const double answered = run.answerRight();
        run.pinBubble(answered + 18.9, 0);
        ASSERT_FALSE(p->threeTerms);
    }
    run.takeGroups(); // toys: 1, 2, 3 and then 4, 5
    run.sim.wait(1.5);
    ASSERT_TRUE(run.waitForTouch());
    ASSERT_EQ(p->sumTotal, 5);
    std::vector<int> wrong;
    for (int i = 0; i < 4; ++i)
        if (p->answerButtons[i]->getTag() != 0 && p->answerButtons[i]->getTag() != p->sumTotal)
            wrong.push_back(i);
    ASSERT_GE(wrong.size(), 2u);
    ASSERT_TRUE(run.sim.tapNode("answerButtons[" + std::to_string(wrong[0]) + "]"));
    run.sim.wait(1.2);
    const double second = run.sim.time();
    const size_t wrongTaps = run.count("wrong tap.mp3");
    ASSERT_TRUE(run.sim.tapNode("answerButtons[" + std::to_string(wrong[1]) + "]"));
    ASSERT_EQ(run.count("wrong tap.mp3"), wrongTaps + 1);
    // Held until the count has ended: the right answer does nothing.
    run.sim.wait(4.0);
    ASSERT_TRUE(run.sim.tapNode("answerButtons[" + std::to_string(run.rightButton()) + "]"));
    EXPECT_GT(p->answerButtons[run.rightButton()]->getTag(), 0) << "the round goes on";
    run.sim.wait(3.1 + 5 * CountWithMe::kStepSeconds + 0.2 - 4.0);

    std::vector<json> steps = run.sim.events("count");
    ASSERT_EQ(steps.size(), 5u);
    std::vector<std::string> said;
    for (int i = 0; i < 5; ++i) {
        const std::string toy = "toyItems[" + std::to_string(i) + "]";
        const engine::Node* thing = run.sim.findNode(toy);
        EXPECT_EQ(steps[i]["number"], i + 1);
        EXPECT_EQ(steps[i]["node"], toy);
        EXPECT_FLOAT_EQ(steps[i]["x"].get<float>(), thing->getPositionX()) << toy;
        EXPECT_FLOAT_EQ(steps[i]["y"].get<float>(), thing->getPositionY()) << toy;
        EXPECT_GE(steps[i]["t"].get<double>() - second, 3.1);
        said.push_back("sound_" + std::to_string(i + 1) + ".mp3");
    }
    std::vector<std::string> numbers;
    for (const json& e : run.sim.events("sfx.play")) {
        const std::string f = e["file"];
        if (e["t"].get<double>() > second + 3.0 && f.rfind("sound_", 0) == 0) numbers.push_back(f);
    }
    EXPECT_EQ(numbers, said);

    const game::LearningRecord::Phase before = game::LearningRecord::read(3);
    run.answerRight();
    EXPECT_EQ(game::LearningRecord::read(3).rounds, before.rounds + 1);
    EXPECT_EQ(game::LearningRecord::read(3).firstTry, before.firstTry);
}

// The count after a second wrong answer goes through the sum line's things term by term to the
// total, in a two-term round as in an easier one that follows three-term rounds.
TEST(Phase3CountWithMe, CountsTheSumLineTermByTermAfterTheSecondWrongAnswer) {
    for (bool easier : {false, true}) {
        SCOPED_TRACE(easier ? "easier round after three-term rounds" : "two-term round");
        countsTheSumLineOfToys(easier);
    }
}

// Easier rounds after mistakes: with stored progress 3, two missed rounds in a row bring
// two-term rounds until one is right at the first try; the phase's own difficulty and the
// stored progress stay as they were.
TEST(Phase3EasierRounds, TwoMissedRoundsBringTwoTermsUntilAFirstTryRightAnswer) {
    struct Case {
        bool switchedOn;
        std::vector<bool> misses;
        std::vector<int> terms;
    } cases[] = {
        // Missed, missed: easier; missed again: still easier; right at once: as before.
        {true, {true, true, true, false, false}, {3, 3, 2, 2, 3}},
        {false, {true, true, true}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchedOn ? "switched on" : "switched off");
        Phase3Run run(3, {}, 1, c.switchedOn);
        Phase_3* p = run.phase();
        ASSERT_TRUE(run.waitForTouch());
        int firstTry = 0;
        for (size_t round = 0; round < c.misses.size(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            EXPECT_EQ(p->scoreFrames[3]->isVisible(), c.terms[round] == 3);
            EXPECT_EQ(p->layoutVariant == 1, c.terms[round] == 2) << "the rug of the round's form";
            EXPECT_EQ(run.playRound(c.misses[round]), c.terms[round]);
            firstTry += !c.misses[round];
            EXPECT_EQ(p->difficulty, 3);
        }
        // Every round ended with its right answer; none lowered the stored progress.
        EXPECT_EQ(game::LearningRecord::read(3).rounds, static_cast<int>(c.misses.size()));
        EXPECT_EQ(game::LearningRecord::read(3).firstTry, firstTry);
        EXPECT_EQ(game::childStore().getIntegerForKey(DoneValOfPhase3), 3);
    }
}

} // namespace
