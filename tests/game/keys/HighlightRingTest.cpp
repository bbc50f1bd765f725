// SPDX-License-Identifier: Apache-2.0
// The ring shows whole on everything the highlight can be on: on every screen, at a 4:3 window
// and a tall phone's, its quads lie in the window and go round the thing, so a thing at the
// window's edge (Phase 3's monkey in its corner) keeps all four sides of its ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "game/SimStart.h"
#include "game/app/TapTargets.h"
#include "platform/headless/Simulator.h"

namespace {

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

TEST(HighlightRing, LiesInTheWindowAndGoesRoundEveryThingOnEveryScreen) {
    const char* screens[] = {"Main_screen", "Level_screen", "Phase_1", "Phase_2", "Phase_3"};
    struct Window {
        int width, height;
    } windows[] = {{1024, 768}, {2340, 1080}};
    for (const Window& w : windows)
        for (const char* screen : screens) {
            SCOPED_TRACE(std::string(screen) + " " + std::to_string(w.width));
            headless::Simulator sim(
                headless::Options{.windowWidth = w.width, .windowHeight = w.height, .start = screen});
            ASSERT_TRUE(zbtest::started(sim));
            std::string error;
            ASSERT_TRUE(sim.runLine("wait 4", &error));
            const size_t listed =
                game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene()).size();
            ASSERT_GT(listed, 0u);
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            // The first key shows the highlight where it starts (on nothing while only a way out
            // is listed); each Tab after it is on the next thing.
            ASSERT_TRUE(sim.runLine("key tab", &error));
            for (size_t i = 0; i < listed; ++i) {
                ASSERT_TRUE(sim.runLine("key tab", &error));
                const engine::Node* on = sim.highlighted();
                ASSERT_NE(on, nullptr);
                SCOPED_TRACE(on->getName());
                const engine::Node* ring = sim.findNode("keyHighlight");
                ASSERT_NE(ring, nullptr);
                engine::DrawList list;
                list.visit(ring, engine::AffineTransform(), 1, false);
                EXPECT_EQ(list.quads().size(), 8u) << "two bands of four sides";
                Bounds b;
                for (const engine::DrawQuad& q : list.quads())
                    for (const engine::Vec2& c : q.corners) {
                        EXPECT_TRUE(c.x >= 0 && c.x <= win.width && c.y >= 0 && c.y <= win.height)
                            << "a corner at " << c.x << ", " << c.y << " is out of the window";
                        b.x0 = std::min(b.x0, c.x), b.x1 = std::max(b.x1, c.x);
                        b.y0 = std::min(b.y0, c.y), b.y1 = std::max(b.y1, c.y);
                    }
                // Round the part of the thing in the window.
                const engine::Rect box = on->getWorldBoundingBox();
                EXPECT_LE(b.x0, std::max(box.getMinX(), 0.0f));
                EXPECT_LE(b.y0, std::max(box.getMinY(), 0.0f));
                EXPECT_GE(b.x1, std::min(box.getMaxX(), win.width));
                EXPECT_GE(b.y1, std::min(box.getMaxY(), win.height));
            }
        }
}

} // namespace
