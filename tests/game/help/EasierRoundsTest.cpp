// SPDX-License-Identifier: Apache-2.0
// Easier rounds after mistakes, played through the simulator: two missed rounds in a row bring
// the phase's easier form, a round right at the first try ends it, and the stored progress is
// never lowered for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/phases/phase1/Phase_1.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"
#include "../phase2/Phase2Support.h"

namespace {

/// A Phase 1 visit of later rounds with stored progress `stored`.
class Phase1Visit {
public:
    Phase1Visit(int stored, bool easierRounds) {
        headless::Options options;
        options.sets = {{isFirst_Install, "1"},
                        {DoneValOfPhase1, std::to_string(stored)},
                        {game::EasierRounds::kSwitchKey, easierRounds ? "true" : "false"}};
        sim = std::make_unique<headless::Simulator>(options);
        zbtest::startOrThrow(*sim);
        First_Time_Hint = 2;
        Play_Score = 0;
        engine::Director::getInstance()->replaceScene(Phase_1::scene());
        sim->frames(1);
    }

    Phase_1* phase() const { return dynamic_cast<Phase_1*>(sim->findNode("Phase_1")); }

    /// Plays the running round, with one wrong answer first when `miss`; returns whether its
    /// buttons were three, and waits until the next round is on stage.
    bool playRound(bool miss) {
        Phase_1* p = phase();
        sim->wait(8.2);
        for (int i = 0; i < p->dogCount; ++i)
            EXPECT_TRUE(sim->tapNode("dogPins[" + std::to_string(i) + "]"));
        for (int i = 0; i < p->boyCount; ++i)
            EXPECT_TRUE(sim->tapNode("boyPins[" + std::to_string(i) + "]"));
        sim->wait(1.2);
        const bool three = p->wrongButtonB->getPositionY() > 0;
        if (miss) {
            EXPECT_TRUE(sim->tapNode("wrongButtonA"));
            sim->wait(1.1);
        }
        EXPECT_TRUE(sim->tapNode("rightNumber"));
        EXPECT_TRUE(p->rightAnswered);
        for (int i = 0; i < 60 * 10 && phase() == p; ++i)
            sim->frames(1);
        sim->frames(1);
        return three;
    }

    int stored() const { return game::childStore().getIntegerForKey(DoneValOfPhase1); }

    std::unique_ptr<headless::Simulator> sim;
};

TEST(EasierRoundsPhase1, TwoMissedRoundsBringTwoButtonsUntilAFirstTryRightAnswer) {
    struct Case {
        bool switchedOn;
        std::vector<bool> misses;
        std::vector<bool> threeButtons;
    } cases[] = {
        // Missed, missed: easier; missed again: still easier; right at once: the next is as before.
        {true, {true, true, true, false, false}, {true, true, false, false, true}},
        // One missed round between right ones never brings the easier form.
        {true, {true, false, true, false}, {true, true, true, true}},
        {false, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        Phase1Visit v(4, c.switchedOn);
        for (size_t round = 0; round < c.misses.size(); ++round) {
            EXPECT_EQ(v.playRound(c.misses[round]), c.threeButtons[round])
                << "switch " << c.switchedOn << ", round " << round;
            EXPECT_GE(v.stored(), 4) << "round " << round;
        }
    }
}

TEST(EasierRoundsPhase1, ANewVisitStartsWithoutMissedRounds) {
    Phase1Visit v(4, true);
    v.playRound(true);
    v.playRound(true);
    EXPECT_TRUE(game::EasierRounds::active());
    // Back to the level screen and in again: a new visit.
    v.sim->wait(2.1);
    v.sim->back();
    v.sim->wait(2.5);
    ASSERT_EQ(v.phase(), nullptr);
    First_Time_Hint = 2;
    engine::Director::getInstance()->replaceScene(Phase_1::scene());
    v.sim->frames(1);
    EXPECT_FALSE(game::EasierRounds::active());
    EXPECT_TRUE(v.playRound(false));
}

TEST(EasierRoundsPhase2, TwoMissedRoundsBringTwoPilesUntilAFirstTryRightAnswer) {
    p2test::Options o = p2test::phaseOptions(3);
    o.sets.push_back({game::EasierRounds::kSwitchKey, "true"});
    p2test::Visit v(o);
    Phase_2* p = v.phase();
    v.sim.wait(p2test::kPlayable);
    // Stored progress 3: two piles in the first round, three from the second on.
    auto missedRound = [&] {
        EXPECT_TRUE(v.tapPilesAndWaitForBoards());
        v.tapButton(v.wrongButton());
        v.sim.wait(1.1);
        v.tapButton(v.rightButton());
        EXPECT_FALSE(p->noMistake);
        v.sim.wait(4.1);
    };
    missedRound();
    EXPECT_GT(p->middleCount, 0);
    missedRound();
    EXPECT_EQ(p->middleCount, 0) << "easier: two piles";
    EXPECT_EQ(p->difficulty, 2) << "the phase's own difficulty stays";
    v.playRightRound();
    v.sim.wait(4.1);
    EXPECT_GT(p->middleCount, 0) << "a first-try round ends the easier rounds";
    EXPECT_EQ(game::childStore().getIntegerForKey(DoneValOfPhase2), 3);
}

} // namespace
