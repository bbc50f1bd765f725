// SPDX-License-Identifier: Apache-2.0
// The next-phase arrow and the progress bar on a tall phone held landscape: the inset that the
// phases add on such a phone would push them past the design area's right edge; they stay
// inside it, and where they fit (a 4:3 window) they stand where they always did.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game/screens/commonProgressBar.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;

TEST(TallPhoneCorner, TheArrowAndTheBarStayInsideTheDesignArea) {
    struct Case {
        const char* phase;
        bool hasArrow;
        float barX; // where the bar rests in a 4:3 window
    } phases[] = {{"Phase_1", true, 894}, {"Phase_2", true, 894}, {"Phase_3", false, 512}};
    struct Window {
        int w, h;
        bool tall;
    } windows[] = {{1024, 768, false}, {1136, 640, true}};
    for (const Window& win : windows) {
        for (const Case& c : phases) {
            SCOPED_TRACE(std::string(c.phase) + " at " + std::to_string(win.w) + "x" + std::to_string(win.h));
            Simulator sim(Options{.windowWidth = win.w, .windowHeight = win.h, .start = c.phase});
            ASSERT_TRUE(zbtest::started(sim));
            sim.wait(3.5);
            engine::Rect bar = sim.findNode("barSprite")->getWorldBoundingBox();
            EXPECT_GE(bar.getMinX(), 0);
            EXPECT_LE(bar.getMaxX(), 1024);
            if (!win.tall) {
                EXPECT_FLOAT_EQ(bar.getMidX(), c.barX);
            }
            if (c.hasArrow) {
                engine::Rect arrow = sim.findNode("settingPanel/nextButton")->getWorldBoundingBox();
                EXPECT_GE(arrow.getMinX(), 0);
                EXPECT_LE(arrow.getMaxX(), 1024);
                EXPECT_FLOAT_EQ(arrow.getMidY(), 650);
                if (!win.tall) {
                    EXPECT_FLOAT_EQ(arrow.getMidX(), 971);
                }
            }
            // A step flies the bar to the middle and back to its place, inside the area.
            auto* progress = static_cast<commonProgressBar*>(sim.findNode("progressLayer"));
            progress->increaseProgressValue();
            sim.wait(4);
            engine::Rect back = sim.findNode("barSprite")->getWorldBoundingBox();
            EXPECT_FLOAT_EQ(back.getMaxX(), bar.getMaxX());
            EXPECT_FLOAT_EQ(back.getMidY(), bar.getMidY());
            if (c.hasArrow) {
                size_t from = sim.trace().size();
                ASSERT_TRUE(sim.tapNode("settingPanel/nextButton"));
                bool curtain = false;
                for (size_t i = from; i < sim.trace().size(); ++i)
                    curtain = curtain || sim.trace()[i].value("file", "") == "Curtain Down.mp3";
                EXPECT_TRUE(curtain) << "the arrow takes a tap where it is drawn";
            }
        }
    }
}

} // namespace
