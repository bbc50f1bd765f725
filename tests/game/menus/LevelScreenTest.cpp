// SPDX-License-Identifier: Apache-2.0
// The level screen played through the simulator: the phase buttons and their captions, the
// back and language buttons, the back key with and without the popup, a tall phone's layout.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "MenuTestSupport.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;
using menustest::json;

// Length of one frame at 60 per second. The timing checks allow two frames, about 0.033 s, on
// either side of the expected time.
constexpr double kFrame = 1.0 / 60;

// The options come in by value, so a test can set a language, assets or window size first. `start`
// is then overwritten, whatever the caller put in it.
Options levelScreen(Options o = {}) {
    o.start = "Level_screen";
    return o;
}

TEST(LevelScreen, APhaseButtonStartsItsPhaseOneSecondLaterAndTakesNoSecondTap) {
    for (int n = 1; n <= 3; ++n) {
        Simulator sim(levelScreen());
        ASSERT_TRUE(zbtest::started(sim));
        // By 2.0 s the back key is already live, which happens between 1.4 and 1.6 s. The press
        // below is therefore refused because of the tap and not because it comes too early.
        sim.wait(2.0);
        std::string button = "level" + std::to_string(n) + "Button";
        // The trace also holds the start-up events, among them a transition of its own. Queries
        // from this mark leave those out, and event times are compared as differences from
        // `tapped`.
        size_t from = sim.trace().size();
        double tapped = sim.time();
        ASSERT_TRUE(sim.tapNode(button));
        EXPECT_EQ(cur_level, n);
        EXPECT_EQ(First_Time_Hint, 0);
        // Read while the level screen still exists, because the phase replaces it within the wait
        // below. The burst is checked against this point: for level1Button at (179, 299) it
        // belongs at (179, 249).
        engine::Vec2 home = sim.findNode(button)->getPosition();
        // A second tap on any button and the back key change nothing within that second.
        sim.tapNode(n == 1 ? "level2Button" : "level1Button");
        sim.back();
        EXPECT_EQ(cur_level, n);

        // The phase starts 1.0 s after the tap, so 1.1 s leaves a margin of six frames.
        sim.wait(1.1);
        // One small burst, 50 below the button's centre, 0.1 s after the tap.
        auto bursts = menustest::eventsSince(sim, from, "particles");
        // Later bursts are allowed; the checks below look at the first one only.
        ASSERT_GE(bursts.size(), 1u) << button;
        EXPECT_EQ(bursts[0]["file"], "ToolCompleteParticle.plist");
        EXPECT_NEAR(bursts[0]["x"].get<double>(), home.x, 1e-3);
        EXPECT_NEAR(bursts[0]["y"].get<double>(), home.y - 50, 1e-3);
        EXPECT_NEAR(bursts[0]["t"].get<double>() - tapped, 0.1, 2 * kFrame);
        auto transitions = menustest::eventsSince(sim, from, "transition");
        // Exactly one transition shows that neither the second tap nor the back key started
        // another. A second one would also leave it unclear which event the checks below read.
        ASSERT_EQ(transitions.size(), 1u) << button;
        EXPECT_EQ(transitions[0]["kind"], "none");
        EXPECT_EQ(transitions[0]["to"], "Phase_" + std::to_string(n));
        EXPECT_NEAR(transitions[0]["t"].get<double>() - tapped, 1.0, 2 * kFrame);
        // hideMore at the tap and again just before the phase (a phase that is built for real
        // hides it once more in its own initialisation).
        std::vector<json> hides;
        // The whole events are kept because their times are needed; hostCallsSince returns just
        // the method names.
        for (const json& e : menustest::eventsSince(sim, from, "host"))
            if (e["method"] == "hideMore") hides.push_back(e);
        ASSERT_GE(hides.size(), 2u) << button;
        EXPECT_NEAR(hides[0]["t"].get<double>() - tapped, 0.0, 2 * kFrame);
        EXPECT_NEAR(hides[1]["t"].get<double>() - tapped, 1.0, 2 * kFrame);
        // The transition event names the target, while the last scene event shows that the target
        // really took over.
        auto scenes = menustest::eventsSince(sim, from, "scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back()["name"], "Phase_" + std::to_string(n));
    }
}

TEST(LevelScreen, BuildsInItsOrderAndSlidesTheButtonsHome) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    std::vector<std::string> calls = menustest::hostCallsSince(sim, 0);
    // This needs at least two host calls in the trace. Earlier start-up calls are ignored, and the
    // order of the last two is what counts.
    std::vector<std::string> tail(calls.end() - 2, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"sendScreen", "mainScreenFalse"}));
    EXPECT_FALSE(isMainScreen);

    // The two waits bracket the timer: nothing at 1.4 s, and both calls present at 1.6 s. Changing
    // either wait moves the window in which the timer must fire.
    sim.wait(1.4);
    EXPECT_EQ(menustest::count(menustest::hostCallsSince(sim, 0), "showMore"), 0u);
    sim.wait(0.2);
    calls = menustest::hostCallsSince(sim, 0);
    tail.assign(calls.end() - 2, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"showMore", "showInterstitialAd"}));

    // Resting places after the slide, in the default window. On a tall phone the two corner
    // buttons have other x values, tested separately.
    struct Home {
        const char* name;
        float x, y;
    } homes[] = {{"level1Button", 179, 299},
                 {"level2Button", 476, 527},
                 {"level3Button", 715, 232},
                 {"backButton", 60, 705},
                 {"languageButton", 850, 671}};
    for (const Home& h : homes) {
        engine::Node* node = sim.findNode(h.name);
        ASSERT_NE(node, nullptr) << h.name;
        EXPECT_NEAR(node->getPositionX(), h.x, 1e-3) << h.name;
        EXPECT_NEAR(node->getPositionY(), h.y, 1e-3) << h.name;
    }
    // findNode returns a plain Node and the cast is unchecked. The loop above has already asserted
    // that this node exists.
    auto* back = static_cast<engine::Sprite*>(sim.findNode("backButton"));
    EXPECT_TRUE(back->isFlippedX());
    EXPECT_GT(back->getScaleX(), 0) << "mirrored by the picture, so the press pulse keeps it mirrored";
    // Each caption is drawn over its plate, inside its button.
    for (int n = 1; n <= 3; ++n) {
        // The path looks for the plate and label below this button, so finding them also shows
        // that they are nested in it and move with it.
        std::string b = "level" + std::to_string(n) + "Button";
        engine::Node* plate = sim.findNode(b + "/level" + std::to_string(n) + "Plate");
        engine::Node* label = sim.findNode(b + "/level" + std::to_string(n) + "Label");
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(label, nullptr);
        // Siblings are drawn in the order of the child list, so the plate has to come before the
        // label or it would cover the text. Both iterators must come from this one list to be
        // comparable.
        auto& kids = plate->getParent()->getChildren();
        EXPECT_LT(std::find(kids.begin(), kids.end(), plate), std::find(kids.begin(), kids.end(), label));
    }
    EXPECT_FLOAT_EQ(sim.findNode("level2Label")->getRotation(), 10);
}

TEST(LevelScreen, CaptionsAreTranslatedAndSizedByLanguage) {
    // One size for each caption, in button order. Language 2 has 27 for the first caption and 35
    // for the other two; language 7 has 35 and then 30 twice.
    struct Case {
        int language;
        float sizes[3];
    } cases[] = {{10, {35, 35, 35}}, {1, {25, 25, 25}}, {3, {25, 25, 25}}, {8, {25, 25, 25}},
                 {2, {27, 35, 35}},  {4, {30, 30, 30}}, {7, {35, 30, 30}}, {0, {35, 35, 35}}};
    for (const Case& c : cases) {
        // With IsLocalAppLanguage set to true the stored MyMultiLanguageID decides the language,
        // so the device language has no say in these runs.
        Simulator sim(levelScreen(Options{
            .sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", std::to_string(c.language)}}}));
        ASSERT_TRUE(zbtest::started(sim));
        for (int n = 1; n <= 3; ++n) {
            auto* label = static_cast<engine::Label*>(sim.findNode("level" + std::to_string(n) + "Label"));
            ASSERT_NE(label, nullptr);
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.sizes[n - 1])
                << "language " << c.language << " label " << n;
            EXPECT_EQ(label->getSystemFontName(), "Arial Rounded Mt Bold");
            EXPECT_EQ(label->getColor(), (engine::Color3B{89, 60, 31}));
        }
        auto* first = static_cast<engine::Label*>(sim.findNode("level1Label"));
        // Language 10 shows the English text. For the others it is enough that the text differs
        // from it, so a reworded translation does not break this loop; French is compared word for
        // word below.
        if (c.language == 10)
            EXPECT_EQ(first->getString(), "Add up to 6");
        else
            EXPECT_NE(first->getString(), "Add up to 6") << "language " << c.language;
    }
    Simulator french(
        levelScreen(Options{.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "1"}}}));
    ASSERT_TRUE(zbtest::started(french));
    EXPECT_EQ(static_cast<engine::Label*>(french.findNode("level2Label"))->getString(),
              "Additions jusqu'à 10");
}

TEST(LevelScreen, BadStringsFilesShowTheEnglishCaptions) {
    for (const char* dir : {"missing", "truncated", "short"}) {
        Simulator sim(
            levelScreen(Options{.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "5"}},
                                .assets = std::string(ZB_TEST_FIXTURES) + "/strings/" + dir}));
        ASSERT_TRUE(zbtest::started(sim));
        // The script also plays on into a phase: it taps after 2 s and then waits 1.5 s, longer
        // than the one second before the phase starts. Bad strings must not stop that.
        ASSERT_EQ(sim.runScript("wait 2\ntapnode level1Button\nwait 1.5\n", nullptr), true) << dir;
        const char* keys[] = {"Add up to 6", "Add up to 10", "Add up to 15"};
        for (int n = 1; n <= 3; ++n) {
            auto* label = static_cast<engine::Label*>(sim.findNode("level" + std::to_string(n) + "Label"));
            if (!label) continue; // the phase has replaced the screen
            EXPECT_EQ(label->getString(), keys[n - 1]) << dir;
        }
    }
    // Checked again before the tap, with the screen still up.
    Simulator sim(levelScreen(Options{.assets = std::string(ZB_TEST_FIXTURES) + "/strings/truncated"}));
    ASSERT_TRUE(zbtest::started(sim));
    EXPECT_EQ(static_cast<engine::Label*>(sim.findNode("level3Label"))->getString(), "Add up to 15");
}

TEST(LevelScreen, BackButtonIsTestedBeforeTheLanguageButton) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(2.0);
    // Put the language button over the back button: the back button takes the tap.
    engine::Node* back = sim.findNode("backButton");
    sim.findNode("languageButton")->setPosition(back->getPosition());
    size_t from = sim.trace().size();
    sim.tap(back->getPositionX(), back->getPositionY());
    // The popup flag and the missing node together show that the language button did not get the
    // tap as well, although it lies at the same place.
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(sim.findNode("LanguageSelection"), nullptr);
    // There is no wait between the tap and this query, so the change to the title must start
    // within the tap itself, unlike the phase buttons with their one second delay.
    auto transitions = menustest::eventsSince(sim, from, "transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]["kind"], "RoundFade");
    EXPECT_NEAR(transitions[0]["duration"].get<double>(), 1.5, 1e-6);
    EXPECT_EQ(transitions[0]["to"], "Main_screen");
    auto calls = menustest::hostCallsSince(sim, from);
    EXPECT_EQ(menustest::count(calls, "hideMore"), 1u);
    auto sounds = menustest::eventsSince(sim, from, "sfx.play");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["file"], "Other button.mp3");
    EXPECT_FALSE(menustest::eventsSince(sim, from, "sfx.stopAll").empty());
}

TEST(LevelScreen, BackKeyWaitsOneAndAHalfSecondsAndThenGoesToTheTitle) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    // One press at 1.4 s and one at 1.6 s bracket the 1.5 s after which the back key works.
    sim.wait(1.4);
    sim.back();
    // Counted over the whole trace, so the one found is from the start. An accepted press would
    // make it two.
    EXPECT_TRUE(sim.events("transition").size() == 1u) << "only the start-up replacement";
    sim.wait(0.2);
    size_t from = sim.trace().size();
    sim.back();
    auto transitions = menustest::eventsSince(sim, from, "transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]["kind"], "RoundFade");
    EXPECT_EQ(transitions[0]["to"], "Main_screen");
    EXPECT_EQ(menustest::eventsSince(sim, from, "sfx.stopAll").size(), 1u);
    sim.back(); // a second press during the fade must not break anything
    // The fade lasts 1.5 s, so after 2.0 s the title must be in place, whatever the extra press
    // did.
    sim.wait(2.0);
    auto scenes = sim.events("scene");
    EXPECT_EQ(scenes.back()["name"], "Main_screen");
}

TEST(LevelScreen, BackKeyWithThePopupOpenOnlyClosesIt) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(2.0);
    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("languageButton"));
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // The path shows that the popup hangs below the level screen and not somewhere else in the
    // scene.
    ASSERT_NE(sim.findNode("Level_screen/LanguageSelection"), nullptr);
    auto sounds = menustest::eventsSince(sim, from, "sfx.play");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["file"], "Other button.mp3");
    // Taps on the popup's background do not reach the screen below.
    sim.tapNode("level1Button");
    // A phase button sets cur_level at the tap, so 0 shows that level1Button never received this
    // one.
    EXPECT_EQ(cur_level, 0);

    // A new mark keeps the calls made while opening the popup out of the list below, which must
    // match exactly.
    from = sim.trace().size();
    sim.back();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(sim.findNode("LanguageSelection"), nullptr);
    EXPECT_TRUE(menustest::eventsSince(sim, from, "transition").empty());
    auto calls = menustest::hostCallsSince(sim, from);
    // On this screen closing the popup makes one host call. The title screen calls mainScreenTrue
    // before showMore, which would be wrong here because the title is not showing.
    EXPECT_EQ(calls, (std::vector<std::string>{"showMore"}));
    // The screen takes taps again.
    sim.tapNode("level3Button");
    EXPECT_EQ(cur_level, 3);
}

TEST(LevelScreen, ClosingThePopupDoesNotTellTheHostTheTitleIsShowing) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(2.0);
    ASSERT_TRUE(sim.tapNode("languageButton"));
    // Set once the popup is open, and kept for the rest of the test. The single transition found
    // at the end therefore also shows that closing the popup started none.
    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("closeButton"));
    EXPECT_EQ(sim.findNode("LanguageSelection"), nullptr);
    auto calls = menustest::hostCallsSince(sim, from);
    EXPECT_EQ(menustest::count(calls, "mainScreenTrue"), 0u);
    EXPECT_EQ(menustest::count(calls, "showMore"), 1u);
    // The popup is gone: the back key now leaves for the title screen.
    sim.back();
    auto transitions = menustest::eventsSince(sim, from, "transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]["to"], "Main_screen");
}

TEST(LevelScreen, APickedLanguageLeadsToTheTitleAndSurvivesTheNextLaunch) {
    // Declared outside the inner block so that the directory outlives both simulators. The block
    // ends the first one before the second opens the same data, as when the app is closed and
    // launched again.
    zbtest::TempDir data;
    {
        Simulator sim(levelScreen(Options{.dataDir = data.path().string()}));
        ASSERT_TRUE(zbtest::started(sim));
        sim.wait(2.0);
        ASSERT_TRUE(sim.tapNode("languageButton"));
        // The index of the button is the language number it selects, so this tap must give
        // LanguageID 3.
        ASSERT_TRUE(sim.tapNode("languageButtons[3]"));
        sim.wait(0.1);
        EXPECT_EQ(LanguageID, 3);
        EXPECT_EQ(sim.events("scene").back()["name"], "Main_screen");
        EXPECT_EQ(sim.events("transition").back()["kind"], "none");
    }
    // The device language that maps to 3 is es. Launching with de shows that the 3 comes from the
    // stored choice.
    Simulator again(levelScreen(Options{.lang = "de", .dataDir = data.path().string()}));
    ASSERT_TRUE(zbtest::started(again));
    EXPECT_EQ(LanguageID, 3);
    auto* label = static_cast<engine::Label*>(again.findNode("level1Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getString(), "Add up to 6");
    // 25 is the caption size for language 3 in the table of the captions test.
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 25);
}

TEST(LevelScreen, ATallPhoneShiftsTheLayerAndItsCornerButtons) {
    Simulator sim(levelScreen(Options{.windowWidth = 1136, .windowHeight = 640}));
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(1.5);
    // The numbers below rest on this 44, so the test stops here if it differs. Each corner button
    // moves outwards by that much from its default place: 60 - 44 = 16 and 850 + 44 = 894.
    ASSERT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(sim.findNode("Level_screen")->getPositionX(), 44);
    EXPECT_NEAR(sim.findNode("backButton")->getPositionX(), 16, 1e-3);
    EXPECT_NEAR(sim.findNode("languageButton")->getPositionX(), 894, 1e-3);
    auto* background = static_cast<engine::Sprite*>(sim.findNode("background"));
    EXPECT_EQ(background->getImageFile(), "Level_Screen_I5bg.png");
}

TEST(LevelScreen, TheIdleWobbleTakesTheButtonTheDrawPicks) {
    Simulator sim(levelScreen());
    ASSERT_TRUE(zbtest::started(sim));
    // The draw falls between 2.9 and 3.1 s. The value has to be queued just before it, or an
    // earlier draw could use it up.
    sim.wait(2.9);
    sim.rand({1}); // the second button
    sim.wait(0.2);
    engine::Node* second = sim.findNode("level2Button");
    // At 3.1 s the picked button is partly shrunk while the other two stay at full size. At 3.4 s
    // it is back to exactly 1.
    EXPECT_LT(second->getScaleX(), 0.99f);
    EXPECT_FLOAT_EQ(sim.findNode("level1Button")->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sim.findNode("level3Button")->getScaleX(), 1.0f);
    sim.wait(0.3);
    EXPECT_FLOAT_EQ(second->getScaleX(), 1.0f);
}

} // namespace
