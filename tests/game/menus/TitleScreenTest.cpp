// SPDX-License-Identifier: Apache-2.0
// The title screen played through the simulator: a whole start from launch to each phase, the
// reset of the progress keys, the device language, the title in other languages, the timers,
// the title tap's lock, the characters' cycles and the back key.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "platform/headless/Simulator.h"
#include "skeleton/SkeletonAnimation.h"
#include "MenuTestSupport.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;
using menustest::json;

// One frame at 60 per second; times are compared to within two of them.
constexpr double kFrame = 1.0 / 60;

// Starts directly on the title. Tests that need the splash before it pass plain Options instead.
Options titleScreen(Options o = {}) {
    o.start = "Main_screen";
    return o;
}

// Counts the plays of one file from a trace position on. The name must match exactly, including
// the blank before the dot in "ZUMBALO .mp3"; other sounds are ignored.
size_t plays(const Simulator& sim, size_t from, const std::string& file) {
    size_t n = 0;
    for (const json& e : menustest::eventsSince(sim, from, "sfx.play"))
        if (e["file"] == file) ++n;
    return n;
}

TEST(TitleScreen, AWholeStartReachesEveryPhase) {
    for (int n = 1; n <= 3; ++n) {
        // Plain options, so the run begins before the title. That gives two scene events, the
        // second being the title at 1.1 s.
        Simulator sim(Options{});
        ASSERT_TRUE(zbtest::started(sim));
        sim.wait(1.2);
        auto scenes = sim.events("scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[1]["name"], "Main_screen");
        EXPECT_NEAR(scenes[1]["t"].get<double>(), 1.1, 2 * kFrame);

        sim.wait(1.8); // touch handling is on from 1.7 s after the title was built
        size_t from = sim.trace().size();
        double tapped = sim.time();
        ASSERT_TRUE(sim.tapNode("playButton"));
        EXPECT_EQ(plays(sim, from, "PARTICLE 1.mp3"), 1u);
        auto bursts = menustest::eventsSince(sim, from, "particles");
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]["file"], "ToolCompleteParticle.plist");
        EXPECT_NEAR(bursts[0]["x"].get<double>(), 357, 1e-3);
        EXPECT_NEAR(bursts[0]["y"].get<double>(), 152, 1e-3);
        sim.back(); // off from the tap on
        // An accepted back press on the title ends in a getInstance call to the host, so a count
        // of 0 shows that this press was ignored.
        EXPECT_EQ(menustest::count(menustest::hostCallsSince(sim, from), "getInstance"), 0u);

        // The change starts 0.6 s after the tap, which leaves 1.6 s of this wait for the fade.
        sim.wait(2.2);
        auto transitions = menustest::eventsSince(sim, from, "transition");
        ASSERT_EQ(transitions.size(), 1u);
        EXPECT_EQ(transitions[0]["kind"], "RoundFade");
        EXPECT_EQ(transitions[0]["to"], "Level_screen");
        EXPECT_NEAR(transitions[0]["t"].get<double>() - tapped, 0.6, 2 * kFrame);
        ASSERT_EQ(sim.events("scene").back()["name"], "Level_screen");

        sim.wait(0.5);
        ASSERT_TRUE(sim.tapNode("level" + std::to_string(n) + "Button"));
        // The phase follows its button by one second.
        sim.wait(1.1);
        EXPECT_EQ(sim.events("scene").back()["name"], "Phase_" + std::to_string(n));
    }
}

TEST(TitleScreen, BuildingItResetsTheProgressKeys) {
    Simulator sim(titleScreen(
        Options{.sets = {{DoneValOfPhase1, "5"}, {DoneValOfPhase2, "9"}, {DoneValOfPhase3, "3"}}}));
    ASSERT_TRUE(zbtest::started(sim));
    std::vector<std::string> writes;
    bool seenTitle = false;
    for (const json& e : sim.trace()) {
        // The title announces itself with this call. Writes before it belong to the start, such as
        // storing the values above, and are skipped.
        if (e["ev"] == "host" && e["method"] == "sendScreen" && e["arg"] == "Zumbalo_Main_screen")
            seenTitle = true;
        if (!seenTitle) continue;
        // dump() writes the value as JSON, so an integer gives DoneValOfPhase1=0, while a string
        // would show up with quotes and fail the comparison.
        if (e["ev"] == "store.set") writes.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
        if (e["ev"] == "store.flush") writes.push_back("flush");
    }
    // The order matters as well as the values: each key is flushed before the next one is written.
    EXPECT_EQ(writes, (std::vector<std::string>{"DoneValOfPhase1=0", "flush", "DoneValOfPhase2=0", "flush",
                                                "DoneValOfPhase3=0", "flush"}));
    for (const char* key : {DoneValOfPhase1, DoneValOfPhase2, DoneValOfPhase3})
        EXPECT_EQ(game::childStore().getIntegerForKey(key), 0) << key;
}

TEST(TitleScreen, TheDeviceLanguageIsMappedEachTimeItIsBuilt) {
    struct Case {
        const char* lang;
        int id;
        const char* title;
    } cases[] = {{"pt", 10, nullptr},     {"en", 10, nullptr},      {"zh", 0, "Chinese(Simplified).png"},
                 {"fr", 1, "French.png"}, {"es", 3, "Spanish.png"}, {"hi", 9, "Hindi.png"}};
    for (const Case& c : cases) {
        Simulator sim(Options{.lang = c.lang});
        ASSERT_TRUE(zbtest::started(sim));
        sim.wait(1.2);
        EXPECT_EQ(LanguageID, c.id) << c.lang;
        auto logs = menustest::logsSince(sim, 0);
        EXPECT_NE(std::find(logs.begin(), logs.end(),
                            "LanguageID IsLocalAppLanguage false " + std::to_string(c.id)),
                  logs.end())
            << c.lang;
        auto calls = sim.events("host");
        ASSERT_FALSE(calls.empty()) << c.lang;
        // This depends on the 1.2 s wait. The title comes up at about 1.1 s and calls showMore 0.3
        // s later, so a longer wait would put another call at the end.
        EXPECT_EQ(calls.back()["method"], "call_multilang");
        EXPECT_EQ(calls.back()["arg"], std::to_string(c.id));
        if (c.title) {
            auto* title = static_cast<engine::Sprite*>(sim.findNode("localizedTitle"));
            ASSERT_NE(title, nullptr) << c.lang;
            EXPECT_EQ(title->getImageFile(), c.title);
            // The two kinds of title exclude each other: with a picture there is no first letter,
            // and with letters there is no picture.
            EXPECT_EQ(sim.findNode("titleLetters[0]"), nullptr);
        } else {
            EXPECT_EQ(sim.findNode("localizedTitle"), nullptr);
            EXPECT_NE(sim.findNode("titleLetters[14]"), nullptr);
        }
    }
}

TEST(TitleScreen, EnglishLettersDropInAndRipple) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    engine::Node* first = sim.findNode("titleLetters[0]");
    engine::Node* last = sim.findNode("titleLetters[14]");
    engine::Node* subtitle = sim.findNode("subtitle");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(subtitle, nullptr);
    // No time has passed since the start, so the pieces are still at their starting height, above
    // their final places.
    EXPECT_FLOAT_EQ(first->getPositionY(), 1000);
    EXPECT_FLOAT_EQ(subtitle->getPositionY(), 1000);
    EXPECT_EQ(static_cast<engine::Sprite*>(last)->getImageFile(), "Tital_Mulvet_5.png");
    sim.wait(0.55);
    EXPECT_FLOAT_EQ(first->getPositionY(), 622) << "the first letter needs no wait";
    EXPECT_FLOAT_EQ(last->getPositionY(), 1000) << "the last letter waits 1.6 s";
    // Now at 2.35 s. The last letter waits 1.6 s and, if it drops as fast as the first, lands by
    // 2.15 s.
    sim.wait(1.8);
    EXPECT_FLOAT_EQ(last->getPositionY(), 540);
    EXPECT_FLOAT_EQ(subtitle->getPositionY(), 421);
    EXPECT_FLOAT_EQ(sim.findNode("titleLetters[8]")->getPositionX(), 531);

    // The ripple starts 3.5 s after the build: the first piece shrinks at once, the subtitle 3.0 s later.
    sim.wait(3.55 - sim.time());
    EXPECT_LT(first->getScaleX(), 0.99f);
    EXPECT_FLOAT_EQ(subtitle->getScaleX(), 1.0f);
    // The subtitle's turn comes at 3.5 + 3.0 = 6.5 s; the check is 0.05 s later, while it is
    // shrinking.
    sim.wait(6.55 - sim.time());
    EXPECT_LT(subtitle->getScaleX(), 0.99f);
}

TEST(TitleScreen, AnotherLanguageSlidesItsOneTitleDown) {
    Simulator sim(titleScreen(Options{.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "3"}}}));
    ASSERT_TRUE(zbtest::started(sim));
    auto* title = static_cast<engine::Sprite*>(sim.findNode("localizedTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getImageFile(), "Spanish.png");
    EXPECT_FLOAT_EQ(title->getPositionY(), 1200);
    EXPECT_EQ(title->getLocalZOrder(), 2);
    EXPECT_FALSE(sim.findNode("titleBacking")->isVisible());
    sim.wait(0.65);
    EXPECT_FLOAT_EQ(title->getPositionY(), 559);
    EXPECT_EQ(sim.findNode("titleLetters[0]"), nullptr);
    // This ends at 4.65 s, after the backing's own blink is over at 3.53 s. A blink that ended by
    // showing its node would make the backing visible here.
    sim.wait(4.0);
    EXPECT_FALSE(sim.findNode("titleBacking")->isVisible()) << "the blink leaves the backing hidden";
}

TEST(TitleScreen, TimersRunInTheirOrder) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    size_t from = sim.trace().size();
    // Checks at 0.25 and 0.35 s bracket the timer at 0.3 s, which calls showMore and speaks the
    // title.
    sim.wait(0.25);
    EXPECT_TRUE(menustest::hostCallsSince(sim, from).empty());
    sim.wait(0.1);
    EXPECT_EQ(menustest::hostCallsSince(sim, from), (std::vector<std::string>{"showMore"}));
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 1u);
    engine::Layer* layer = static_cast<engine::Layer*>(sim.findNode("Main_screen"));
    // 1.65 s lies between the back key's timer at 1.5 s and the one for touches at 1.7 s, so one
    // is on and the other still off. The next wait, to 1.75 s, crosses the second.
    sim.wait(1.3); // 1.65 s
    EXPECT_TRUE(layer->isBackKeyEnabled());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_EQ(menustest::hostCallsSince(sim, from), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    sim.wait(0.1);
    EXPECT_TRUE(layer->isTouchEnabled());
}

TEST(TitleScreen, TouchesWaitForTheirTimerAndTheTitleTapIsLocked) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(1.5);
    size_t from = sim.trace().size();
    sim.tapNode("playButton");
    EXPECT_TRUE(menustest::eventsSince(sim, from, "particles").empty())
        << "touch handling is off until 1.7 s";

    // The backing's own blink runs until 3.53 s; then a tap blinks it and speaks the title.
    sim.wait(6.0 - sim.time());
    from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("titleBacking"));
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 1u);
    // One running action is the blink started by the tap; the backing's earlier blink has ended by
    // now.
    EXPECT_EQ(sim.findNode("titleBacking")->getNumberOfRunningActions(), 1u);
    // The blink ends 2.53 s after the tap; the lock holds until 3.0 s.
    sim.wait(8.7 - sim.time());
    from = sim.trace().size();
    sim.tapNode("titleBacking");
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 0u);
    sim.wait(9.1 - sim.time());
    sim.tapNode("titleBacking");
    // Counted from the mark at 8.7 s, so this covers both the refused tap and the accepted one.
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 1u);
}

TEST(TitleScreen, TheFiveSecondUnlockOutrunsAnEarlierTapsOwn) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    // Late enough for the backing's first blink to be over, at 3.53 s, and early enough for the
    // unlock at 5.0 s to be still ahead.
    sim.wait(4.0);
    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("titleBacking"));
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 1u);
    // The build's own unlock at 5.0 s is still pending and keeps its time; the blink from the
    // tap ends at 6.53 s, so a tap at 6.6 s plays again although 3 s have not passed.
    sim.wait(6.6 - sim.time());
    sim.tapNode("titleBacking");
    EXPECT_EQ(plays(sim, from, "ZUMBALO .mp3"), 2u);
}

TEST(TitleScreen, CharactersCycleWithTheirSounds) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(1.9);
    // The values are used in the order of the draws. They are queued at 1.9 s, shortly before the
    // first of these, so that no earlier draw takes them.
    sim.rand({1, 0, 3}); // boy 1, girl 0 at 2.0 s; the dog 3 at 2.5 s
    size_t from = sim.trace().size();
    sim.wait(0.15);
    auto* boy = static_cast<skeleton::SkeletonAnimation*>(sim.findNode("boy"));
    auto* girl = static_cast<skeleton::SkeletonAnimation*>(sim.findNode("girl"));
    EXPECT_EQ(boy->getCurrentAnimationName(0), "Left_Eb");
    EXPECT_EQ(girl->getCurrentAnimationName(0), "Down_cross_left");
    auto sounds = menustest::eventsSince(sim, from, "sfx.play");
    // The dog has not started yet, so there are exactly two sounds, the boy's before the girl's.
    // The ids checked below rely on that order.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["file"], "PH2_EYE ROTATE 01.mp3");
    EXPECT_EQ(sounds[1]["file"], "PH2_EYE ROTATE.mp3");
    sim.wait(2.6 - sim.time());
    EXPECT_EQ(static_cast<skeleton::SkeletonAnimation*>(sim.findNode("dog"))->getCurrentAnimationName(0),
              "Happy");
    // The sounds are cut after the times the table gives them.
    sim.wait(3.6 - sim.time());
    std::vector<json> stops = menustest::eventsSince(sim, from, "sfx.stop");
    ASSERT_GE(stops.size(), 2u);
    // Both sounds begin at 2.0 s, so the boy's is cut after 1.0 s and the girl's after 1.5 s.
    // Comparing ids ties each stop to the play it belongs to.
    EXPECT_NEAR(stops[0]["t"].get<double>(), 3.0, 2 * kFrame);
    EXPECT_EQ(stops[0]["id"], sounds[0]["id"]);
    EXPECT_NEAR(stops[1]["t"].get<double>(), 3.5, 2 * kFrame);
    EXPECT_EQ(stops[1]["id"], sounds[1]["id"]);
    for (const char* name : {"cornerBoy", "monkey"}) {
        auto* s = static_cast<skeleton::SkeletonAnimation*>(sim.findNode(name));
        EXPECT_EQ(s->getCurrentAnimationName(0), std::string(name) == "monkey" ? "swing" : "Idle") << name;
    }
}

TEST(TitleScreen, ParachutesDrawTheirPointsOnce) {
    // The title must not be built yet when the values are queued, because it draws the parachute's
    // points while it is being built. The splash leaves that time.
    Simulator sim(Options{});
    ASSERT_TRUE(zbtest::started(sim));
    // Half of the 32-bit range, which stands for the fraction 0.5.
    const uint32_t half = 1u << 31;
    sim.rand({0, 0, half, half, half}); // the first parachute's five fractions, drawn when the
                                        // splash gives way to the title at 1.0 s
    sim.wait(1.05);
    engine::Node* p = sim.findNode("parachutes[0]");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), 5);
    // From (150, 1000) to (525, -150) in 10 s, then a jump to (525, 1150) and down again.
    sim.wait(6.0 - sim.time());
    EXPECT_NEAR(p->getPositionX(), 337.5, 2);
    // It falls 1150 in 10 s, nearly 2 in a frame, so a tolerance of 6 is about three frames.
    EXPECT_NEAR(p->getPositionY(), 425, 6);
    // The first fall ends at 11.0 s. Just after it the parachute must be back at the top with the
    // same x, since new points are not drawn for the next fall.
    sim.wait(11.02 - sim.time());
    EXPECT_NEAR(p->getPositionX(), 525, 1);
    EXPECT_NEAR(p->getPositionY(), 1150, 6);
}

TEST(TitleScreen, ATallPhoneShiftsTheLayerAndTakesItsOwnPictures) {
    Simulator sim(titleScreen(Options{.windowWidth = 1136, .windowHeight = 640}));
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(0.6);
    ASSERT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(sim.findNode("Main_screen")->getPositionX(), 44);
    // The same x as on the level screen, where it is 850 + 44.
    EXPECT_NEAR(sim.findNode("languageButton")->getPositionX(), 894, 1e-3);
    engine::Node* monkey = sim.findNode("monkey");
    EXPECT_FLOAT_EQ(monkey->getPositionX(), 141);
    EXPECT_FLOAT_EQ(monkey->getPositionY(), 283);
    struct Picture {
        const char* node;
        const char* image;
    } pictures[] = {{"background", "Main_Screen_Bg1i5.png"}, {"foreground", "Main_Screen_Bg2i5.png"}};
    for (const Picture& p : pictures) {
        auto* sprite = static_cast<engine::Sprite*>(sim.findNode(p.node));
        EXPECT_EQ(sprite->getImageFile(), p.image);
        // The wide pictures are shown at their own size and not stretched to fill the window.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1);
    }
}

TEST(TitleScreen, BackKeyClosesThePopupOrHandsThePressToTheHost) {
    Simulator sim(titleScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(1.4);
    size_t from = sim.trace().size();
    sim.back();
    EXPECT_TRUE(menustest::hostCallsSince(sim, from).empty()) << "the back key waits 1.5 s";

    // This reaches 3.4 s, past the 1.7 s at which touches are switched on, so the language button
    // can be tapped.
    sim.wait(2.0);
    from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("languageButton"));
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    ASSERT_NE(sim.findNode("Main_screen/LanguageSelection"), nullptr);
    auto calls = menustest::hostCallsSince(sim, from);
    // The list is compared exactly, so the order and both hideMore calls count. Removing one of
    // the two calls would fail here.
    EXPECT_EQ(calls, (std::vector<std::string>{"mainScreenFalse", "hideMore", "hideMore"}));
    EXPECT_EQ(plays(sim, from, "Other button.mp3"), 1u);

    from = sim.trace().size();
    sim.tapNode("playButton"); // lands on the popup's background
    EXPECT_TRUE(menustest::eventsSince(sim, from, "particles").empty());
    sim.back();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(sim.findNode("LanguageSelection"), nullptr);
    // Closing undoes the opening: the host is told that the title shows again, and then showMore
    // follows.
    EXPECT_EQ(menustest::hostCallsSince(sim, from), (std::vector<std::string>{"mainScreenTrue", "showMore"}));

    from = sim.trace().size();
    sim.back();
    // The events themselves are read here because the role is needed as well as the method name.
    auto last = menustest::eventsSince(sim, from, "host");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]["method"], "getInstance");
    EXPECT_EQ(last[0]["role"], "activity");
    // With no popup open the title changes no scene itself; the press is left to the host.
    EXPECT_TRUE(menustest::eventsSince(sim, from, "transition").empty());
}

} // namespace
