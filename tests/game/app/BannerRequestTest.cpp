// SPDX-License-Identifier: Apache-2.0
// The host's banner requests on the real screens: the running screen applies a request once
// (its overlays follow it), a request made while the screens change reaches the incoming
// screen, and a request for an impossible height is refused where it arrives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/app/Globals.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;

constexpr float kTenthOff = 0.9f; // the request "89": 90 of 100

float scaleOf(const Simulator& sim, const std::string& name) {
    engine::Node* node = sim.findNode(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->getScaleY() : -1;
}

// In a phase, and for a phase built while a request is in force, the phase ends at the
// requested height and its progress layer (bar and curtain) at its parent's: shrunk once.
TEST(BannerRequest, APhaseAndItsOverlayAreShrunkOnce) {
    for (const char* phase : {"Phase_1", "Phase_2", "Phase_3"}) {
        SCOPED_TRACE(phase);
        {
            Simulator sim(Options{.start = phase});
            ASSERT_TRUE(zbtest::started(sim));
            sim.wait(3);
            sim.host("ScaleMyView", "89");
            sim.wait(0.6);
            EXPECT_NEAR(scaleOf(sim, phase), kTenthOff, 1e-5) << "the phase gives way to the banner";
            EXPECT_FLOAT_EQ(scaleOf(sim, std::string(phase) + "/progressLayer"), 1);
            EXPECT_FALSE(IsScaleWithAnimation);
        }
        {
            Simulator sim(Options{.start = "Level_screen"});
            ASSERT_TRUE(zbtest::started(sim));
            sim.host("ScaleMyView", "89");
            sim.wait(0.6);
            ASSERT_TRUE(sim.start(phase));
            sim.frames(1);
            EXPECT_NEAR(scaleOf(sim, phase), kTenthOff, 1e-5) << "built at the requested height";
            EXPECT_FLOAT_EQ(scaleOf(sim, std::string(phase) + "/progressLayer"), 1);
        }
    }
}

// A request that arrives while one screen gives way to the next is applied by the incoming
// screen, whichever transition it is.
TEST(BannerRequest, ARequestDuringATransitionReachesTheIncomingScreen) {
    struct Case {
        const char* name;
        const char* start; // "" : the splash screen
        double before;     // seconds before the screen is left
        std::function<void(Simulator&)> leave;
        const char* incoming;
    } cases[] = {
        {"splash fade", "", 0, [](Simulator&) {}, "Main_screen"},
        {"title to level", "Main_screen", 2, [](Simulator& s) { s.tapNode("playButton"); }, "Level_screen"},
        {"level to title", "Level_screen", 2, [](Simulator& s) { s.back(); }, "Main_screen"},
        {"phase to level", "Phase_2", 2.5, [](Simulator& s) { s.back(); }, "Level_screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulator sim(Options{.start = c.start});
        ASSERT_TRUE(zbtest::started(sim));
        sim.wait(c.before);
        c.leave(sim);
        engine::Director* director = engine::Director::getInstance();
        for (int i = 0; i < 600 && !director->isInTransition(); ++i)
            sim.frames(1);
        ASSERT_TRUE(director->isInTransition());
        sim.host("ScaleMyView", "89");
        for (int i = 0; i < 600 && director->isInTransition(); ++i)
            sim.frames(1);
        sim.wait(0.6);
        EXPECT_NEAR(scaleOf(sim, c.incoming), kTenthOff, 1e-5);
        EXPECT_FALSE(IsScaleWithAnimation);
    }
}

// A height outside (0, 1] of the screen is refused by the host bridge: the screen keeps the
// last good request, through the per-frame check, a new screen and a share's restore.
TEST(BannerRequest, NonsenseHeightsAreRefusedAndTheLastGoodRequestStays) {
    Simulator sim(Options{.start = "Main_screen"});
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(2);
    sim.host("ScaleMyView", "89");
    sim.wait(0.6);
    for (const char* nonsense : {"99999999999", "-1", "100", "-200"}) {
        SCOPED_TRACE(nonsense);
        sim.host("ScaleMyView", nonsense);
        sim.wait(0.6);
        EXPECT_NEAR(scaleOf(sim, "Main_screen"), kTenthOff, 1e-5);
        EXPECT_FLOAT_EQ(ScalePixels, 90);
    }
    ASSERT_TRUE(sim.tapNode("settingsButton"));
    sim.wait(1.1);
    ASSERT_TRUE(sim.tapNode("shareButton"));
    EXPECT_NEAR(scaleOf(sim, "Main_screen"), kTenthOff, 1e-5) << "the share restores the last good height";
    ASSERT_TRUE(sim.start("Level_screen"));
    sim.frames(1);
    EXPECT_NEAR(scaleOf(sim, "Level_screen"), kTenthOff, 1e-5)
        << "a new screen starts at the last good height";
    sim.host("ScaleMyView", "-76");
    sim.wait(0.6);
    EXPECT_NEAR(scaleOf(sim, "Level_screen"), 0.75f, 1e-5) << "a good request after them still works";
}

} // namespace
