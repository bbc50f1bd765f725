// SPDX-License-Identifier: Apache-2.0
// The title screen's settings panel: the gear's fan-out and fold-back with their enabling timer,
// the music and sound-effects switches with their pictures, volumes and stored key, and share.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/app/Globals.h"
#include "game/screens/Main_screen.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "MenuTestSupport.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;
using menustest::json;

engine::MenuItemImage* item(const Simulator& sim, const char* name) {
    return static_cast<engine::MenuItemImage*>(sim.findNode(name));
}

std::string normalImage(const Simulator& sim, const char* name) {
    return item(sim, name)->getNormalImage()->getImageFile();
}

// The store writes and volume changes from position `from` on, as "key=value" and "ev=value".
std::vector<std::string> effectsSince(const Simulator& sim, size_t from) {
    std::vector<std::string> out;
    const auto& all = sim.trace();
    for (size_t i = from; i < all.size(); ++i) {
        const json& e = all[i];
        if (e["ev"] == "store.set") out.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
        if (e["ev"] == "store.flush") out.push_back("flush");
        if (e["ev"] == "music.volume" || e["ev"] == "sfx.volume")
            out.push_back(e["ev"].get<std::string>() + "=" + e["value"].dump());
    }
    return out;
}

class TitleSettingPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zbtest::started(sim));
        // Share as a host that gates the share sheet itself builds it; the gate in front of it
        // is tested with the gate.
        shareBehindParentalGate = false;
        sim.wait(2.0);
    }
    // Opens the panel and waits until its buttons take taps.
    void openPanel() {
        ASSERT_TRUE(sim.tapNode("settingsButton"));
        sim.wait(1.1);
    }
    Simulator sim{Options{.start = "Main_screen"}};
};

TEST_F(TitleSettingPanel, TheGearFansTheButtonsOutAndTheyWorkAfterASecond) {
    EXPECT_EQ(sim.findNode("panelMenu")->getPositionY(), 270);
    for (const char* name : {"musicButton", "effectsButton", "shareButton"})
        EXPECT_FALSE(item(sim, name)->isEnabled()) << name;
    EXPECT_EQ(normalImage(sim, "musicButton"), "Setting_Sound_On.png");
    EXPECT_EQ(normalImage(sim, "effectsButton"), "Setting_Mic_On.png");

    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("settingsButton"));
    sim.wait(0.5);
    ASSERT_TRUE(sim.tapNode("musicButton")); // still disabled: nothing happens
    EXPECT_EQ(music, 1);
    sim.wait(0.6);
    const char* fan[] = {"musicButton", "effectsButton", "shareButton"};
    for (int i = 1; i <= 3; ++i) {
        engine::MenuItemImage* b = item(sim, fan[i - 1]);
        EXPECT_TRUE(b->isEnabled()) << fan[i - 1];
        EXPECT_NEAR(b->getPositionX(), 80 + i * (b->getBoundingBox().size.width + 15), 1e-3) << fan[i - 1];
        EXPECT_NEAR(b->getPositionY(), 420, 1e-3);
    }
    // The gear's click was the first; a later click stops it before it plays its own.
    auto clicks = menustest::eventsSince(sim, from, "sfx.play");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["file"], "Other button.mp3");
    size_t before = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("settingsButton"));
    auto stops = menustest::eventsSince(sim, before, "sfx.stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]["id"], clicks[0]["id"]);
    // Folded back: disabled at once and home after a second.
    for (const char* name : fan)
        EXPECT_FALSE(item(sim, name)->isEnabled()) << name;
    sim.wait(1.1);
    for (const char* name : fan) {
        EXPECT_NEAR(item(sim, name)->getPositionX(), 80, 1e-3) << name;
        EXPECT_FALSE(item(sim, name)->isEnabled()) << name;
    }
}

// Two fingers on the gear, in any order of lifting: the menu answers the first finger only, so
// the panel opens once (one click) instead of opening and closing at once.
TEST_F(TitleSettingPanel, TwoFingersOnTheGearOpenThePanelOnce) {
    using headless::CommandKind;
    struct Step {
        CommandKind phase;
        std::vector<int> fingers;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"both down and up together", {{CommandKind::Down, {0, 1}}, {CommandKind::Up, {0, 1}}}},
        {"second lifted first",
         {{CommandKind::Down, {0}},
          {CommandKind::Down, {1}},
          {CommandKind::Up, {1}},
          {CommandKind::Up, {0}}}},
        {"first lifted first",
         {{CommandKind::Down, {0}},
          {CommandKind::Down, {1}},
          {CommandKind::Up, {0}},
          {CommandKind::Up, {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sim.start("Main_screen"));
        sim.wait(2.0);
        auto* screen = static_cast<Main_screen*>(sim.findNode("Main_screen"));
        ASSERT_NE(screen, nullptr);
        engine::Rect gear = sim.findNode("settingsButton")->getWorldBoundingBox();
        size_t from = sim.trace().size();
        for (const Step& step : c.steps) {
            std::vector<headless::Command::FingerPoint> points;
            for (int f : step.fingers)
                points.push_back({f, gear.getMidX() + 4.0f * static_cast<float>(f), gear.getMidY()});
            sim.touches(step.phase, points);
        }
        EXPECT_EQ(screen->panelOpen, 1);
        EXPECT_EQ(menustest::eventsSince(sim, from, "sfx.play").size(), 1u) << "one click";
        // The menu takes the next finger again once the first has ended.
        sim.wait(1.1);
        ASSERT_TRUE(sim.tapNode("settingsButton"));
        EXPECT_EQ(screen->panelOpen, 0);
    }
}

TEST_F(TitleSettingPanel, ClosingWithinASecondCancelsThePendingEnabling) {
    ASSERT_TRUE(sim.tapNode("settingsButton"));
    sim.wait(0.5);
    ASSERT_TRUE(sim.tapNode("settingsButton"));
    sim.wait(1.5);
    for (const char* name : {"musicButton", "effectsButton", "shareButton"})
        EXPECT_FALSE(item(sim, name)->isEnabled()) << name;
}

TEST_F(TitleSettingPanel, SwitchesToggleTheirPicturesAndVolumesAndOnlySoundIsStored) {
    openPanel();
    struct Step {
        const char* button;
        std::vector<std::string> effects;
        const char* image;
    } steps[] = {
        {"musicButton", {"music.volume=0.0"}, "Setting_Sound_Off.png"},
        {"musicButton", {"music.volume=1.0"}, "Setting_Sound_On.png"},
        {"effectsButton", {"sfx.volume=0.0", "sound_UI=0", "flush"}, "Setting_Mic_Of.png"},
        {"effectsButton", {"sfx.volume=1.0", "sound_UI=1", "flush"}, "Setting_Mic_On.png"},
    };
    for (const Step& s : steps) {
        size_t from = sim.trace().size();
        ASSERT_TRUE(sim.tapNode(s.button));
        EXPECT_EQ(effectsSince(sim, from), s.effects) << s.button << " -> " << s.image;
        EXPECT_EQ(normalImage(sim, s.button), s.image);
    }
    EXPECT_EQ(music, 1);
    EXPECT_EQ(sfx, 1);
}

TEST_F(TitleSettingPanel, ANewTitleScreenShowsTheSwitchesAsTheyAre) {
    openPanel();
    ASSERT_TRUE(sim.tapNode("musicButton"));
    ASSERT_TRUE(sim.tapNode("effectsButton"));
    size_t from = sim.trace().size();
    engine::Scene* again = Main_screen::scene();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(effectsSince(sim, from),
              (std::vector<std::string>{"DoneValOfPhase1=0", "flush", "DoneValOfPhase2=0", "flush",
                                        "DoneValOfPhase3=0", "flush", "music.volume=0.0", "sfx.volume=0.0"}));
    auto* layer = static_cast<Main_screen*>(again->getChildren().front());
    EXPECT_EQ(layer->musicButton->getNormalImage()->getImageFile(), "Setting_Sound_Off.png");
    EXPECT_EQ(layer->effectsButton->getNormalImage()->getImageFile(), "Setting_Mic_Of.png");
}

TEST_F(TitleSettingPanel, TapsAreIgnoredWhileTheLanguagePopupIsOpen) {
    auto* screen = static_cast<Main_screen*>(sim.findNode("Main_screen"));
    isMultiLanguagePopupOpen = true;
    screen->ActionOnSettingPanel(screen->settingsButton);
    EXPECT_EQ(screen->panelOpen, 0);
    isMultiLanguagePopupOpen = false;
    screen->ActionOnSettingPanel(screen->settingsButton);
    EXPECT_EQ(screen->panelOpen, 1);
}

TEST_F(TitleSettingPanel, ShareSavesAFullHeightPictureAndOpensTheShareSheet) {
    sim.host("ScaleMyView", "-91"); // the banner takes the top tenth
    sim.wait(0.6);
    auto* screen = sim.findNode("Main_screen");
    ASSERT_NEAR(screen->getScaleY(), 0.9f, 1e-4);
    openPanel();
    std::string shotFile = engine::FileUtils::getInstance().getWritablePath() + "menus-share-shot.png";
    sim.shot(shotFile); // makes the off-screen painter when this build has one

    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("shareButton"));
    EXPECT_NEAR(screen->getScaleY(), 0.9f, 1e-4) << "the banner's height is restored";
    EXPECT_FLOAT_EQ(screen->getAnchorPoint().y, 0) << "and its edge kept";
    for (const char* name : {"settingsButton", "musicButton", "effectsButton", "shareButton"}) {
        EXPECT_TRUE(sim.findNode(name)->isVisible()) << name;
        EXPECT_FALSE(std::string(name) != "settingsButton" && item(sim, name)->isEnabled()) << name;
    }
    auto sounds = menustest::eventsSince(sim, from, "sfx.play");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["file"], "Other button.mp3");
    sim.wait(1.9);
    EXPECT_FALSE(item(sim, "shareButton")->isEnabled());
    sim.wait(0.2);
    EXPECT_TRUE(item(sim, "shareButton")->isEnabled());

    std::vector<std::string> logs = menustest::logsSince(sim, from);
    auto calls = menustest::eventsSince(sim, from, "host");
    if (!engine::getOffscreenPainter()) {
        EXPECT_EQ(std::find(logs.begin(), logs.end(), "Image Captured Successfully"), logs.end());
        EXPECT_TRUE(calls.empty()) << "no picture, nothing to share";
        GTEST_SKIP() << "no off-screen painter in this build: the picture cannot be drawn";
    }
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Image Captured Successfully"), logs.end());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "SaveImageAndroidJNI");
    EXPECT_EQ(calls[0]["arg"], "Image_Save.png");
    std::string path = engine::FileUtils::getInstance().getWritablePath() + "Image_Save.png";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(engine::TextureCache::decodePng(bytes.str(), "Image_Save.png", w, h, rgba));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // Not blank: the sky, the scenery and the characters give many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
        colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u);
    // Full height: the top rows hold the sky and the scenery, where the shrunken screen leaves
    // the banner's flat strip.
    auto rowColours = [&](int row) {
        std::set<uint32_t> out;
        for (int x = 0; x < w; x += 5) {
            size_t k = (static_cast<size_t>(row) * w + static_cast<size_t>(x)) * 4;
            out.insert(rgba[k] | rgba[k + 1] << 8 | rgba[k + 2] << 16);
        }
        return out;
    };
    EXPECT_GT(rowColours(20).size(), 3u);
}

// The textures that the sprites under `node` show, by picture file.
void collectShown(const engine::Node* node, std::map<std::string, std::set<const engine::Texture2D*>>& out) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node); sprite && sprite->getTexture())
        out[sprite->getTexture()->getFileName()].insert(sprite->getTexture());
    for (const engine::Node* child : node->getChildren())
        collectShown(child, out);
}

// The share leaves the cache knowing the title screen's pictures: a picture asked for again
// afterwards (here the music switch's, set twice) is the texture already shown, not a second one
// that the renderer would upload beside the first.
TEST_F(TitleSettingPanel, AfterAShareEachPictureIsOneTexture) {
    openPanel();
    sim.shot(engine::FileUtils::getInstance().getWritablePath() + "menus-share-once-shot.png");
    ASSERT_TRUE(sim.tapNode("shareButton"));
    sim.wait(2.1);
    ASSERT_TRUE(sim.tapNode("musicButton"));
    ASSERT_TRUE(sim.tapNode("musicButton"));
    sim.shot(engine::FileUtils::getInstance().getWritablePath() + "menus-share-once-shot.png");

    std::map<std::string, std::set<const engine::Texture2D*>> shown;
    collectShown(sim.runningScene(), shown);
    ASSERT_EQ(shown.count("Setting_Sound_On.png"), 1u);
    for (const auto& [file, textures] : shown) {
        EXPECT_EQ(textures.size(), 1u) << file;
        EXPECT_EQ(*textures.begin(), engine::TextureCache::getInstance().addImage(file)) << file;
    }
}

// The shared picture is the title screen as it is drawn, without the panel: drawn in the same
// frame as a shot of the screen with the panel hidden, the two files are the same bytes.
TEST_F(TitleSettingPanel, TheSharedPictureIsTheScreenWithoutThePanel) {
    openPanel();
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    sim.shot(folder + "menus-share-screen.png"); // makes the off-screen painter when this build has one
    if (!engine::getOffscreenPainter()) GTEST_SKIP() << "no off-screen painter in this build";
    const char* panel[] = {"settingsButton", "musicButton", "effectsButton", "shareButton", "lockButton"};
    for (const char* name : panel)
        sim.findNode(name)->setVisible(false);
    sim.shot(folder + "menus-share-screen.png");
    for (const char* name : panel)
        sim.findNode(name)->setVisible(true);
    auto* screen = static_cast<Main_screen*>(sim.findNode("Main_screen"));
    screen->ActionOnSettingPanel(screen->shareButton); // no frame passes before the picture

    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    };
    const std::string shared = bytes(folder + "Image_Save.png");
    ASSERT_FALSE(shared.empty());
    EXPECT_TRUE(shared == bytes(folder + "menus-share-screen.png"));
}

// A full disk: the picture cannot be written (a folder stands where the file would go). The
// host is not asked to share a picture that is not there, the failure is logged and the panel
// comes back as after any share.
TEST_F(TitleSettingPanel, AFailedSaveAsksTheHostForNoShare) {
    std::filesystem::create_directory(engine::FileUtils::getInstance().getWritablePath() + "Image_Save.png");
    openPanel();
    sim.shot(engine::FileUtils::getInstance().getWritablePath() + "menus-share-fail-shot.png");
    size_t from = sim.trace().size();
    ASSERT_TRUE(sim.tapNode("shareButton"));
    sim.wait(2.1);

    EXPECT_EQ(menustest::count(menustest::hostCallsSince(sim, from), "SaveImageAndroidJNI"), 0u);
    std::vector<std::string> logs = menustest::logsSince(sim, from);
    EXPECT_EQ(std::find(logs.begin(), logs.end(), "Image Captured Successfully"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Image_Save.png could not be written; nothing to share"),
              logs.end());
    for (const char* name : {"settingsButton", "musicButton", "effectsButton", "shareButton"})
        EXPECT_TRUE(sim.findNode(name)->isVisible()) << name;
    EXPECT_TRUE(item(sim, "shareButton")->isEnabled());
}

} // namespace
