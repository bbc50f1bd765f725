// SPDX-License-Identifier: Apache-2.0
// The pixels a quad covers: its area on the target, only what lies inside the clip, whichever
// way it is turned.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/FillCount.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct Quad {
    Vec2 corners[4];
};

Quad square(float x, float y, float side) {
    return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}};
}

// A square of `side` turned 45 degrees about (cx, cy).
Quad diamond(float cx, float cy, float side) {
    const float r = side / std::sqrt(2.0f);
    return {{{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}};
}

TEST(FillCount, AQuadCoversItsAreaInsideTheClip) {
    const Rect target(0, 0, 100, 50);
    struct Case {
        const char* name;
        Quad quad;
        double area;
    };
    const std::vector<Case> cases = {
        {"inside", square(10, 10, 20), 400},
        {"half beyond the left edge", square(-10, 10, 20), 200},
        {"over a corner", square(90, 40, 20), 100},
        {"beyond the target", square(200, 10, 20), 0},
        {"larger than the target", square(-50, -50, 300), 5000},
        {"turned, inside", diamond(50, 25, 20), 400},
        {"turned, its lower half beyond the bottom edge", diamond(50, 0, 20), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(render::clippedArea(c.quad.corners, target), c.area, 1e-3);
        // The same corners the other way round cover the same pixels.
        const Vec2 reversed[4] = {c.quad.corners[3], c.quad.corners[2], c.quad.corners[1], c.quad.corners[0]};
        EXPECT_NEAR(render::clippedArea(reversed, target), c.area, 1e-3);
    }
}

TEST(FillCount, TheCounterMapsDesignUnitsOntoPixelsAndKeepsTheBlendedPartApart) {
    render::FillCounter counter;
    counter.begin();
    // A 200 x 100 design area shown in the middle of a 400 x 300 target at twice its size.
    counter.setMapping({2, 2}, {0, 50}, Rect(0, 50, 400, 200));
    counter.add(square(0, 0, 10).corners, false);  // 20 x 20 pixels
    counter.add(square(195, 0, 10).corners, true); // half of it beyond the clip: 10 x 20
    counter.add(square(0, 100, 10).corners, true); // above the design area: clipped away
    EXPECT_NEAR(counter.fill().covered, 600, 1e-3);
    EXPECT_NEAR(counter.fill().blended, 200, 1e-3);
    counter.begin();
    EXPECT_EQ(counter.fill().covered, 0);
}

} // namespace
