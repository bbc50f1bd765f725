// SPDX-License-Identifier: Apache-2.0
// How Phases 1 and 2 end, on the real screens: the next-phase arrow leads to the next phase and
// nothing else, and a phase that has started to leave makes no sound, burst or scene change
// and keeps the progress step the child has earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/Globals.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase2/Phase_2.h"
#include "platform/headless/Simulator.h"
#include "../phase2/Phase2Support.h"
#include "game/SimStart.h"

namespace {

using headless::Simulator;
using nlohmann::json;

/// The events named `ev` from position `from` of the trace on.
std::vector<json> since(const Simulator& sim, size_t from, const std::string& ev) {
    std::vector<json> out;
    for (size_t i = from; i < sim.trace().size(); ++i)
        if (sim.trace()[i]["ev"] == ev) out.push_back(sim.trace()[i]);
    return out;
}

std::vector<std::string> field(const std::vector<json>& events, const char* name) {
    std::vector<std::string> out;
    for (const json& e : events)
        out.push_back(e[name].get<std::string>());
    return out;
}

/// What a child or the host does to a phase that is on its way out.
enum class Poke { BackKey, HomeButton, TapOnThePhase };

void poke(Simulator& sim, Poke what) {
    switch (what) {
    case Poke::BackKey:
        sim.back();
        break;
    case Poke::HomeButton:
        sim.tapNode("levelButton");
        break;
    case Poke::TapOnThePhase:
        sim.tap(512, 300);
        break;
    }
}

/// The events named `ev` from position `from` on, up to the next screen's start.
std::vector<json> beforeNextScreen(const Simulator& sim, size_t from, const std::string& ev) {
    std::vector<json> out;
    for (size_t i = from; i < sim.trace().size() && sim.trace()[i]["ev"] != "scene"; ++i)
        if (sim.trace()[i]["ev"] == ev) out.push_back(sim.trace()[i]);
    return out;
}

// From the arrow's tap on, the old phase takes no touch, back key or home button, a touchON left
// from the rising curtain gives nothing back, and the one screen that follows is the next phase.
TEST(NextPhaseArrow, LeadsToTheNextPhaseAndNothingElse) {
    struct Case {
        const char* phase;
        const char* next;
    } phases[] = {{"Phase_1", "Phase_2"}, {"Phase_2", "Phase_3"}};
    // 2.5 s: the home button and the back key are on, the curtain's touchON (3 s in Phase 1,
    // 8 s in Phase 2) is still pending.
    const double arrowAt = 2.5;
    for (const Case& c : phases) {
        for (Poke what : {Poke::BackKey, Poke::HomeButton, Poke::TapOnThePhase}) {
            SCOPED_TRACE(std::string(c.phase) + " poke " + std::to_string(static_cast<int>(what)));
            Simulator sim(headless::Options{.start = c.phase});
            ASSERT_TRUE(zbtest::started(sim));
            sim.wait(arrowAt);
            auto* phase = dynamic_cast<game::PhaseLayer*>(sim.findNode(c.phase));
            ASSERT_NE(phase, nullptr);
            size_t from = sim.trace().size();
            ASSERT_TRUE(sim.tapNode("settingPanel/nextButton"));
            sim.wait(0.2);
            poke(sim, what);
            sim.wait(0.6); // past Phase 1's touchON
            EXPECT_FALSE(phase->isTouchEnabled());
            EXPECT_FALSE(phase->isBackKeyEnabled());
            poke(sim, what);
            sim.wait(2.5); // the curtain is down and the next phase runs
            EXPECT_EQ(field(since(sim, from, "scene"), "name"), std::vector<std::string>{c.next});
            auto changes = since(sim, from, "transition");
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0]["kind"], "none") << "the next phase replaces the old one at once";
            // The click and the falling curtain; then the next phase, built, raises its own.
            EXPECT_EQ(field(beforeNextScreen(sim, from, "sfx.play"), "file"),
                      (std::vector<std::string>{"Other button.mp3", "Curtain Down.mp3", "Curtain UP.mp3"}));
        }
    }
}

// Leaving Phase 2 in any way between the step-earning answer and the step (1 s after it in a
// two-pile round, 2.2 s in a three-pile round) stores the step at once; nothing of the round
// (the step's burst, the blocks' sounds, a restart) follows, and only one screen comes next.
TEST(LeavingPhase2, KeepsTheEarnedStepAndStopsTheWholeRound) {
    struct Way {
        const char* name;
        const char* node; // tapped; null: the back key
        const char* next;
    } ways[] = {{"back key", nullptr, "Level_screen"},
                {"home button", "levelButton", "Level_screen"},
                {"next-phase arrow", "settingPanel/nextButton", "Phase_3"}};
    struct Round {
        int stored;
        bool threePiles;
    } rounds[] = {{0, false}, {3, true}};
    for (const Round& r : rounds) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(w.name) + (r.threePiles ? ", three piles" : ", two piles"));
            p2test::Visit visit(p2test::phaseOptions(r.stored));
            ASSERT_TRUE(visit.started);
            visit.sim.wait(p2test::kPlayable);
            if (r.threePiles) {
                // A visit's first round has two piles; stored progress 3 makes the next three.
                visit.playRightRound();
                visit.sim.wait(4.1);
            }
            visit.phase()->correctStreak = 2;
            ASSERT_TRUE(visit.tapPilesAndWaitForBoards());
            ASSERT_EQ(visit.phase()->middleCount > 0, r.threePiles);
            visit.tapButton(visit.rightButton());
            visit.sim.wait(0.5);
            size_t from = visit.sim.trace().size();
            if (w.node)
                ASSERT_TRUE(visit.sim.tapNode(w.node));
            else
                visit.sim.back();
            visit.sim.wait(4);

            std::vector<std::string> writes;
            for (const json& e : since(visit.sim, from, "store.set"))
                if (e["key"] == DoneValOfPhase2) writes.push_back(e["value"].dump());
            EXPECT_EQ(writes, std::vector<std::string>{std::to_string(r.stored + 1)});
            ASSERT_FALSE(since(visit.sim, from, "store.flush").empty());
            EXPECT_GT(since(visit.sim, from, "store.flush").front()["t"].get<double>() + 1e-9,
                      since(visit.sim, from, "store.set").front()["t"].get<double>());
            EXPECT_EQ(field(since(visit.sim, from, "scene"), "name"), std::vector<std::string>{w.next});
            // Up to the next screen: the click of a button and the curtains, nothing of the round.
            for (const std::string& s : field(beforeNextScreen(visit.sim, from, "sfx.play"), "file"))
                EXPECT_TRUE(s == "Other button.mp3" || s == "Curtain Down.mp3" || s == "Curtain UP.mp3")
                    << "after leaving: " << s;
        }
    }
}

// The blocks of a tapped pile sound when they land; a phase that leaves before they land is
// silent behind the fade.
TEST(LeavingPhase2, TheTappedPilesBlocksMakeNoSoundBehindTheFade) {
    p2test::Visit visit;
    ASSERT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    ASSERT_TRUE(visit.waitUntil([&] { return visit.phase()->frontBlocks[0]->getScale() > 0.6f; }, 12));
    visit.sim.tapNode("frontBlocks[0]");
    visit.sim.wait(0.3);
    size_t from = visit.sim.trace().size();
    visit.sim.back();
    visit.sim.wait(3);
    EXPECT_EQ(field(beforeNextScreen(visit.sim, from, "sfx.play"), "file"), std::vector<std::string>{});
    EXPECT_EQ(field(since(visit.sim, from, "scene"), "name"), std::vector<std::string>{"Level_screen"});
}

} // namespace
