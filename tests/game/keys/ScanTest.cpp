// SPDX-License-Identifier: Apache-2.0
// One-switch scanning and the keys against the parental gate: the steps, the presses that
// count, the restart after a tap, and the gate's time counted from the last move.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/app/TapTargets.h"
#include "game/SimStart.h"
#include "platform/headless/Simulator.h"

namespace {

void run(headless::Simulator& sim, const std::string& line) {
    std::string error;
    ASSERT_TRUE(sim.runLine(line, &error)) << line << ": " << error;
}

std::string highlighted(const headless::Simulator& sim) {
    return sim.highlighted() ? sim.highlighted()->getName() : "";
}

bool logged(const headless::Simulator& sim, const std::string& text) {
    for (const nlohmann::json& e : sim.events("log"))
        if (e.value("text", "") == text) return true;
    return false;
}

// The title screen with its settings panel open and the gate's answer 0, 1, 2, 3.
void openTheGate(headless::Simulator& sim) {
    run(sim, "wait 3.5");
    run(sim, "tapnode settingsButton");
    run(sim, "wait 1.1");
    run(sim, "rand 0 0 0 0 0 0 0 0 0 0 0 0 0");
    run(sim, "tapnode shareButton");
    ASSERT_TRUE(logged(sim, "Parental gate: opened"));
}

std::string firstListed() {
    const game::TapTargets targets =
        game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene());
    return targets.empty() ? "" : targets.front().node->getName();
}

// The frames until the highlight moves on.
int framesToTheNextStep(headless::Simulator& sim) {
    const std::string before = highlighted(sim);
    int frames = 0;
    while (highlighted(sim) == before && frames < 400) {
        run(sim, "frames 1");
        ++frames;
    }
    return frames;
}

TEST(SwitchScan, StepsEveryStepSetInTheCorner) {
    struct Case {
        const char* tenths;
        int stepFrames;
    } cases[] = {{"15", 90}, {"10", 60}, {"40", 240}, {"99", 240}}; // a stored 9.9 s is held to 4 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        // The level screen's list stays the same while it waits.
        headless::Simulator sim(headless::Options{
            .sets = {{"SwitchScanning", "true"}, {"SwitchScanTenths", c.tenths}}, .start = "Level_screen"});
        ASSERT_TRUE(zbtest::started(sim));
        run(sim, "wait 2");
        ASSERT_FALSE(highlighted(sim).empty()) << "scanning shows the highlight without a key";
        framesToTheNextStep(sim);
        EXPECT_NEAR(framesToTheNextStep(sim), c.stepFrames, 1);
        EXPECT_NEAR(framesToTheNextStep(sim), c.stepFrames, 1);
    }
}

TEST(SwitchScan, StartsAgainFromTheFirstThingAfterATap) {
    headless::Simulator sim(headless::Options{.sets = {{"SwitchScanning", "true"}}, .start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    run(sim, "wait 2");
    for (int i = 0; i < 20 && highlighted(sim) != "titleBacking"; ++i)
        framesToTheNextStep(sim);
    ASSERT_EQ(highlighted(sim), "titleBacking");
    // A tap on the title (its sound): the scan is on the first thing, for a whole step.
    run(sim, "switch");
    EXPECT_EQ(highlighted(sim), firstListed());
    EXPECT_NEAR(framesToTheNextStep(sim), 90, 1);
}

// Scripts see where the scan stands (the browser tests press the switch by it): the ring's
// dump names the thing the highlight is on, at every step.
TEST(SwitchScan, TheRingsDumpNamesTheThingItIsOn) {
    headless::Simulator sim(headless::Options{.sets = {{"SwitchScanning", "true"}}, .start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    run(sim, "wait 2");
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        run(sim, "dump keyHighlight");
        const nlohmann::json ring = sim.events("dump").back()["tree"];
        ASSERT_TRUE(ring.is_object()) << "the ring is in the scene";
        ASSERT_FALSE(highlighted(sim).empty());
        EXPECT_EQ(ring.value("target", ""), highlighted(sim));
        framesToTheNextStep(sim);
    }
}

// Every shell's trace follows the ring and the presses: a `highlight` line each time the ring
// goes onto another thing, and a press's `press` line, with its point, before what its tap does.
TEST(SwitchScan, TheTraceNamesEachStepAndEachPressBeforeWhatItDoes) {
    headless::Simulator sim(headless::Options{.sets = {{"SwitchScanning", "true"}}, .start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    run(sim, "wait 2");
    for (int i = 0; i < 20 && highlighted(sim) != "playButton"; ++i) {
        framesToTheNextStep(sim);
        ASSERT_FALSE(sim.events("highlight").empty());
        EXPECT_EQ(sim.events("highlight").back().value("on", ""), highlighted(sim));
    }
    ASSERT_EQ(highlighted(sim), "playButton");
    const engine::Rect box = sim.findNode("playButton")->getWorldBoundingBox();
    const size_t before = sim.trace().size();
    run(sim, "switch");
    const std::vector<nlohmann::json>& trace = sim.trace();
    ASSERT_GT(trace.size(), before + 2);
    const nlohmann::json& press = trace[before];
    ASSERT_EQ(press.value("ev", ""), "press");
    EXPECT_EQ(press.value("on", ""), "playButton");
    EXPECT_TRUE(box.containsPoint(engine::Vec2(press.value("x", 0.0f), press.value("y", 0.0f))));
    EXPECT_NE(trace[before + 1].value("ev", ""), "switch") << "the tap did nothing before the switch's line";
}

TEST(SwitchScan, PressesCloserThanAThirdOfASecondCountOnce) {
    headless::Simulator sim(headless::Options{.sets = {{"SwitchScanning", "true"}}, .start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    run(sim, "wait 2");
    // On the title the scan starts on its first thing (the settings button): two quick presses
    // open the panel once, and the panel's buttons fan out.
    ASSERT_EQ(highlighted(sim), "settingsButton");
    const size_t sounds = sim.events("sfx.play").size();
    run(sim, "switch");
    run(sim, "frames 10");
    run(sim, "switch");
    run(sim, "frames 10");
    EXPECT_EQ(sim.events("sfx.play").size(), sounds + 1) << "the second press counted";
    // After the tap the scan starts from the first thing again.
    EXPECT_EQ(highlighted(sim), "settingsButton");
}

TEST(SwitchScan, TheGateIsAnsweredByScanningAndItsTimeCountsFromTheLastStep) {
    headless::Simulator sim(headless::Options{.sets = {{"SwitchScanning", "true"}}, .start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    openTheGate(sim);
    for (int digit = 0; digit < 4; ++digit) {
        const std::string key = "keys[" + std::to_string(digit) + "]";
        int frames = 0;
        while (highlighted(sim) != key && frames < 60 * 60) {
            run(sim, "frames 1");
            ++frames;
        }
        ASSERT_EQ(highlighted(sim), key);
        run(sim, "switch");
        run(sim, "frames 1");
    }
    // The last digit waited for the scan well past the gate's 30 s from its opening.
    EXPECT_TRUE(logged(sim, "Parental gate: passed"));
    EXPECT_FALSE(logged(sim, "Parental gate: closed (time out)"));
}

TEST(SwitchScan, NothingUnderTheGateIsListedAndItClosesThirtySecondsAfterTheLastKey) {
    headless::Simulator sim(headless::Options{.start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    openTheGate(sim);
    // Nothing is listed under the open gate.
    run(sim, "key right");
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(sim.findNode("ParentalGate"), nullptr);
        run(sim, "key right");
        const engine::Node* on = sim.highlighted();
        bool inGate = false;
        for (const engine::Node* n = on; n; n = n->getParent())
            inGate = inGate || n->getName() == "ParentalGate";
        EXPECT_TRUE(inGate) << highlighted(sim) << " is under the gate";
    }
    // 25 s, a key, 25 s more: still open; 5 s more: timed out.
    run(sim, "wait 25");
    run(sim, "key left");
    run(sim, "wait 25");
    EXPECT_FALSE(logged(sim, "Parental gate: closed (time out)"));
    run(sim, "wait 5.1");
    EXPECT_TRUE(logged(sim, "Parental gate: closed (time out)"));
}

TEST(SwitchScan, TheGateIsAnsweredByKeys) {
    headless::Simulator sim(headless::Options{.start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    openTheGate(sim);
    for (int digit = 0; digit < 4; ++digit) {
        const std::string key = "keys[" + std::to_string(digit) + "]";
        for (int i = 0; i < 12 && highlighted(sim) != key; ++i)
            run(sim, "key tab");
        ASSERT_EQ(highlighted(sim), key);
        run(sim, "key enter");
        run(sim, "frames 1");
    }
    EXPECT_TRUE(logged(sim, "Parental gate: passed"));
}

} // namespace
