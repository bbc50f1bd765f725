// SPDX-License-Identifier: Apache-2.0
// Launch, background and foreground, and a recreated GL context, driven through the simulator.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/Globals.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;
using nlohmann::json;

// The events named `ev` whose field `key` equals `value`.
size_t countWhere(const Simulator& sim, const std::string& ev, const std::string& key, const json& value) {
    size_t n = 0;
    // An event without the field yields a null value, so it is not counted unless null is what the
    // caller asks for.
    for (const json& e : sim.events(ev))
        if (e.value(key, json()) == value) ++n;
    return n;
}

// Both runs share one data folder, which outlives them. The inner block ends the first simulator
// before the second starts, so the second finds only what the first left on disk.
TEST(Launch, FirstRunWritesItsDefaultsOnceAndASecondRunWritesNothing) {
    zbtest::TempDir data;
    {
        Simulator sim(Options{.dataDir = data.path().string()});
        ASSERT_TRUE(zbtest::started(sim));
        // Writes and flushes go into one list in trace order, so the comparison also proves that
        // each default is flushed before the next is written.
        std::vector<std::string> order;
        for (const json& e : sim.trace()) {
            if (e["ev"] == "store.set")
                order.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
            if (e["ev"] == "store.flush") order.push_back("flush");
        }
        std::vector<std::string> expected = {"isFirst_Install=1", "flush", "DoneValOfPhase1=0", "flush",
                                             "DoneValOfPhase2=0", "flush", "DoneValOfPhase3=0", "flush"};
        EXPECT_EQ(order, expected);
    }
    Simulator again(Options{.dataDir = data.path().string()});
    ASSERT_TRUE(zbtest::started(again));
    EXPECT_TRUE(again.events("store.set").empty());
}

TEST(Launch, StepsRunInOrderAndTheDesignSizeIsFixed) {
    // A wide, a tall and a 4:3 window: the design size must stay 1024 by 768 whatever the window's
    // shape.
    for (auto [w, h] : {std::pair{1136, 640}, {640, 1136}, {2048, 1536}}) {
        Simulator sim(Options{.windowWidth = w, .windowHeight = h});
        ASSERT_TRUE(zbtest::started(sim));
        EXPECT_EQ(My_ScreenSize, engine::Size(1024, 768));
        std::vector<std::string> kinds;
        // Host calls are listed by method and the music and scene events by their own name. Other
        // events are dropped, so the order is checked among these steps alone.
        for (const json& e : sim.trace()) {
            std::string ev = e["ev"];
            if (ev == "host") kinds.push_back(e["method"]);
            if (ev == "music.play" || ev == "scene") kinds.push_back(ev);
        }
        std::vector<std::string> expected = {"setTrackerWithTrackingId", "music.play", "call_multilang",
                                             "hideMore", "scene"};
        EXPECT_EQ(kinds, expected) << w << "x" << h;
    }
}

TEST(Launch, StoredLanguageIsRestoredBeforeTheSplash) {
    Simulator sim(Options{.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "3"}}});
    ASSERT_TRUE(zbtest::started(sim));
    EXPECT_EQ(LanguageID, 3);
    // The host receives the index as text, and exactly once.
    EXPECT_EQ(countWhere(sim, "host", "arg", "3"), 1u);

    // The global still holds 3 from the first simulator, so 10 here shows that a start with
    // nothing stored sets the index again and does not keep the old one.
    Simulator plain(Options{});
    ASSERT_TRUE(zbtest::started(plain));
    EXPECT_EQ(LanguageID, 10);
}

TEST(Launch, SplashFadesToTheTitleAfterOneSecond) {
    Simulator sim(Options{});
    ASSERT_TRUE(zbtest::started(sim));
    sim.back(); // ignored on the splash
    // Long enough for the one-second splash and the 0.1 s fade, with some frames to spare.
    sim.wait(1.5);
    auto transitions = sim.events("transition");
    // A single transition also shows that the back key started none of its own.
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]["kind"], "Fade");
    EXPECT_NEAR(transitions[0]["duration"].get<double>(), 0.1, 1e-6);
    // The change happens on a frame, so it may come up to one frame of 1/60 s away from the full
    // second.
    EXPECT_NEAR(transitions[0]["t"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
    auto scenes = sim.events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "Main_screen");
    // 1.0 s of splash plus 0.1 s of fade gives 1.1 s. Two frames of tolerance leave room for
    // rounding in both.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 1.1, 2.0 / 60);
}

TEST(Launch, BackgroundSilencesAndForegroundRestoresOnlyWhatIsSwitchedOn) {
    Simulator sim(Options{});
    ASSERT_TRUE(zbtest::started(sim));
    // Music is switched off while effects stay on, so the two must be treated differently on the
    // way back.
    music = 0;
    // Marks where the trace stands, so that sounds from the launch are left out of the list.
    size_t before = sim.trace().size();
    sim.pause();
    sim.resume();
    std::vector<std::string> calls;
    for (size_t i = before; i < sim.trace().size(); ++i) {
        const json& e = sim.trace()[i];
        std::string ev = e["ev"];
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (ev.rfind("music.", 0) == 0 || ev.rfind("sfx.", 0) == 0)
            calls.push_back(ev + (e.contains("value") ? "=" + e["value"].dump() : ""));
    }
    // Going to the background sets both volumes to 0. Coming back resumes both players but raises
    // only the effects volume, since music is 0; a "music.volume=1.0" here would mean the switch
    // was ignored.
    std::vector<std::string> expected = {"music.pause",    "sfx.pauseAll", "music.volume=0.0",
                                         "sfx.volume=0.0", "music.resume", "sfx.resumeAll",
                                         "sfx.volume=1.0"};
    EXPECT_EQ(calls, expected);
}

TEST(Launch, ASecondStartUpOnlyTellsTheGameTheContextCameBack) {
    Simulator sim(Options{});
    ASSERT_TRUE(zbtest::started(sim));
    // Stays under the splash's one second, so the single scene counted at the end is still the
    // splash.
    sim.wait(0.5);
    sim.surface();
    // The notification comes from the second start-up, while the one tracker call belongs to the
    // first: a full launch run again would make it two.
    EXPECT_EQ(countWhere(sim, "notification", "name", "event_come_to_foreground"), 1u);
    EXPECT_EQ(countWhere(sim, "host", "method", "setTrackerWithTrackingId"), 1u);
    EXPECT_EQ(sim.events("scene").size(), 1u);
}

} // namespace
