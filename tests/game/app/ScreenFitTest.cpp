// SPDX-License-Identifier: Apache-2.0
// The host's fit setting on the real screens: exact fit (the default) stretches the design area
// over the window; keep-shape shows it at 4:3, centred, with the screen's background carried on
// into the bands, touches mapped through the same transform and ignored in the bands, and no
// tall-phone inset.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/TextureCache.h"
#include "game/app/Globals.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;

/// The on-screen box of a node, in window pixels.
engine::Rect windowBox(const Simulator& sim, const std::string& name) {
    engine::Rect box = sim.findNode(name)->getWorldBoundingBox();
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Vec2 a = view->designToWindow({box.getMinX(), box.getMinY()});
    engine::Vec2 b = view->designToWindow({box.getMaxX(), box.getMaxY()});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    unsigned char alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
    uint32_t at(int x, int y) const {
        size_t k = (static_cast<size_t>(y) * w + x) * 4;
        return rgba[k] | rgba[k + 1] << 8 | rgba[k + 2] << 16;
    }
};

bool shoot(Simulator& sim, Picture& out) {
    std::string file = engine::FileUtils::getInstance().getWritablePath() + "fit-shot.png";
    sim.shot(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return engine::TextureCache::decodePng(bytes.str(), "fit-shot.png", out.w, out.h, out.rgba);
}

TEST(ScreenFit, KeepShapeShowsTheDesignAreaAtFourByThreeWithTheBackgroundBesideIt) {
    struct Case {
        int w, h;
        bool keepShape;
        float buttonAspect; // width / height of a round answer button on screen
    } cases[] = {
        {2340, 1080, true, 1.0f},
        {1920, 1080, true, 1.0f},
        {2340, 1080, false, (2340.0f / 1024) / (1080.0f / 768)},
        {1136, 640, true, 1.0f},
        {1280, 721, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.keepShape ? " keep-shape" : " exact"));
        Simulator sim(
            Options{.windowWidth = c.w, .windowHeight = c.h, .keepShape = c.keepShape, .start = "Phase_1"});
        ASSERT_TRUE(zbtest::started(sim));
        sim.wait(3.5);
        EXPECT_FALSE(isIphone5) << "no tall-phone flags";
        EXPECT_EQ(I5_Width, 0);
        engine::Rect button = windowBox(sim, "rightButton");
        EXPECT_NEAR(button.size.width / button.size.height, c.buttonAspect, 0.01f);

        engine::Rect area = engine::GLView::fit(
            {1024, 768}, {static_cast<float>(c.w), static_cast<float>(c.h)},
            c.keepShape ? engine::ResolutionPolicy::ShowAll : engine::ResolutionPolicy::ExactFit);
        if (c.keepShape) {
            EXPECT_NEAR(area.size.height, static_cast<float>(c.h), 0.5f) << "as large as fits";
            EXPECT_NEAR(area.getMinX(), (static_cast<float>(c.w) - area.size.width) / 2, 0.5f) << "centred";
        }

        if (!engine::getOffscreenPainter()) continue; // no renderer in this build: no shot
        Picture shot;
        ASSERT_TRUE(shoot(sim, shot));
        ASSERT_EQ(shot.w, c.w);
        if (!c.keepShape) continue;
        // The bands carry the background's edge columns on: never black, the same colour along
        // each row, and the colour of the design area's own edge there.
        const int left = static_cast<int>(area.getMinX());
        for (int y : {c.h / 10, c.h / 2, c.h * 9 / 10}) {
            EXPECT_NE(shot.at(2, y), 0u) << "row " << y;
            EXPECT_EQ(shot.at(2, y), shot.at(left - 2, y)) << "row " << y;
            EXPECT_EQ(shot.at(c.w - 3, y), shot.at(c.w - left + 1, y)) << "row " << y;
        }
        // No column is left out where the bands meet the design area (an edge rounded apart
        // from the other once left one at the right edge).
        for (int y : {c.h / 10, c.h / 2, c.h * 9 / 10})
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(shot.alpha(x, y), 255) << "column " << x << ", row " << y;
    }
}

// Taps go through the same transform as the picture: a tap on a node's drawn place reaches it,
// a finger that comes down in a band reaches nothing.
TEST(ScreenFit, TouchesFollowTheKeptShapeAndTheBandsTakeNone) {
    Simulator sim(Options{.windowWidth = 2340, .windowHeight = 1080, .keepShape = true, .start = "Phase_1"});
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(3.5);
    auto touchLines = [&] {
        size_t n = 0;
        for (const auto& e : sim.events("log"))
            n += e["text"].get<std::string>().rfind("ccp(POSX*", 0) == 0;
        return n;
    };
    const size_t before = touchLines();
    sim.tap(-100, 384); // design x -100: in the left band
    sim.tap(1124, 384); // in the right band
    EXPECT_EQ(touchLines(), before);
    sim.tap(512, 384);
    EXPECT_EQ(touchLines(), before + 1);
    // The next-phase arrow, tapped where it is drawn, lowers the curtain.
    size_t sounds = sim.events("sfx.play").size();
    ASSERT_TRUE(sim.tapNode("settingPanel/nextButton"));
    ASSERT_GT(sim.events("sfx.play").size(), sounds);
    EXPECT_EQ(sim.events("sfx.play").back()["file"], "Curtain Down.mp3");
}

} // namespace
