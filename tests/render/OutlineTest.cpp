// SPDX-License-Identifier: Apache-2.0
// A picture's outline: what kind each picture gets, and that its bands hold everything the
// picture's visible pixels can colour under linear filtering.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render/Outline.h"

namespace {

using render::Outline;

// Four bytes a pixel, row after row with no padding, so `rgba` is w * h * 4 long and a pixel's
// alpha is the last of its four bytes.
struct Picture {
    int w, h;
    std::vector<unsigned char> rgba;
};

// All four channels take the value `alpha` gives, which makes each pixel white premultiplied by
// its alpha.
Picture picture(int w, int h, const std::function<unsigned char(int x, int y)>& alpha) {
    Picture p{w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = px[1] = px[2] = px[3] = alpha(x, y);
        }
    return p;
}

// The finder is told the width first and the height only at the end, so rows must come in order
// from row 0. The last band takes what is left: 12 rows go in as 5, 5 and 2.
Outline outlineOf(const Picture& p) {
    render::OutlineFinder finder(p.w);
    // In bands of 5 rows, as pictures are read.
    for (int y = 0; y < p.h; y += 5)
        finder.addRows(y, std::min(5, p.h - y), &p.rgba[static_cast<size_t>(y) * p.w * 4]);
    return finder.outline(p.h);
}

// Takes fractions of the picture, not pixels. Edges count as inside, so a sample on the line where
// two bands meet, or on the picture's edge at 1.0, is held.
bool inside(const Outline& o, double x, double y) {
    for (size_t i = 0; i < o.size; ++i) {
        const Outline::Band& b = o.bands[i];
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
    }
    return false;
}

// A plain sum equals the area covered only because bands never overlap, which the test below
// checks for itself.
double coveredPart(const Outline& o) {
    double sum = 0;
    for (size_t i = 0; i < o.size; ++i)
        sum += (o.bands[i].x1 - o.bands[i].x0) * (o.bands[i].y1 - o.bands[i].y0);
    return sum;
}

TEST(Outline, EachPictureGetsBandsAroundAllItsPixelsCanColour) {
    struct Case {
        const char* name;
        Picture picture;
        Outline::Kind kind;
        double maxCover; // of the rectangle, for bands
        int minBands = 1;
    };
    // Centred between pixels 15 and 16: opaque up to 11.5 pixels from the centre, clear from 12.5,
    // with a soft edge between.
    auto disk = [](int x, int y) {
        const double d = std::hypot(x - 15.5, y - 15.5);
        return static_cast<unsigned char>(std::clamp(12.5 - d, 0.0, 1.0) * 255);
    };
    // The limits on cover tell a tight outline from a loose one. One box around head and body
    // would cover 41.5 / 48 = 0.86 of its picture, over the 0.75 allowed; a band for each comes to
    // about 0.66.
    const std::vector<Case> cases = {
        {"fully opaque", picture(16, 12, [](int, int) { return 255; }), Outline::Kind::Whole, 1},
        {"a transparent border",
         picture(20, 20, [](int x, int y) { return x >= 4 && x < 16 && y >= 4 && y < 16 ? 255 : 0; }),
         Outline::Kind::Bands, 0.5},
        {"a round shape", picture(32, 32, disk), Outline::Kind::Bands, 0.8},
        // A head 10 wide over a body 40 wide: worth a band of each.
        {"a narrow top over a wide body",
         picture(48, 60,
                 [](int x, int y) { return (y < 20 ? x >= 19 && x < 29 : x >= 4 && x < 44) ? 200 : 0; }),
         Outline::Kind::Bands, 0.75, 2},
        {"all transparent", picture(10, 10, [](int, int) { return 0; }), Outline::Kind::Nothing, 0},
        {"one opaque pixel", picture(1, 1, [](int, int) { return 255; }), Outline::Kind::Whole, 1},
        {"one faint pixel among clear ones",
         picture(9, 9, [](int x, int y) { return x == 4 && y == 4 ? 1 : 0; }), Outline::Kind::Bands, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& p = c.picture;
        const Outline o = outlineOf(p);
        ASSERT_EQ(o.kind, c.kind);
        // Only bands have a shape to check; for the other kinds `maxCover` and `minBands` are not
        // read.
        if (o.kind != Outline::Kind::Bands) continue;
        EXPECT_GE(o.size, 1);
        EXPECT_GE(o.size, c.minBands);
        EXPECT_LE(coveredPart(o), c.maxCover);
        for (size_t i = 0; i < o.size; ++i) {
            const Outline::Band& b = o.bands[i];
            EXPECT_TRUE(b.x0 >= 0 && b.x0 < b.x1 && b.x1 <= 1 && b.y0 >= 0 && b.y0 < b.y1 && b.y1 <= 1);
            if (i > 0) {
                EXPECT_GE(b.y0, o.bands[i - 1].y1); // stacked top to bottom, never overlapping
            }
        }
        // Every sample a visible pixel takes part in (less than a pixel from its centre), and a
        // little more, lies in a band.
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                // Any alpha above 0 counts as visible, even the 1 of the faint pixel.
                if (!p.rgba[(static_cast<size_t>(y) * p.w + x) * 4 + 3]) continue;
                // The pixel's centre is at y + 0.5, so this goes 1.2 pixels to either side of it.
                // For pixel 4 that is 3.3 to 5.7.
                for (double sy = y - 0.7; sy <= y + 1.7; sy += 0.2)
                    for (double sx = x - 0.7; sx <= x + 1.7; sx += 0.2) {
                        // Bands end at the picture's edge, so samples beyond it are moved onto it
                        // before the check.
                        const double cx = std::clamp(sx, 0.0, double(p.w)),
                                     cy = std::clamp(sy, 0.0, double(p.h));
                        EXPECT_TRUE(inside(o, cx / p.w, cy / p.h))
                            << "pixel " << x << "," << y << " sample " << cx << "," << cy;
                    }
            }
    }
}

TEST(Outline, ABorderedPictureIsItsBoxWidenedByWhatFilteringReaches) {
    const Outline o = outlineOf(
        picture(20, 20, [](int x, int y) { return x >= 4 && x < 16 && y >= 4 && y < 16 ? 255 : 0; }));
    ASSERT_EQ(o.kind, Outline::Kind::Bands);
    ASSERT_EQ(o.size, 1);
    // A pixel beyond the first and last visible ones' centres, and a quarter pixel more.
    EXPECT_FLOAT_EQ(o.bands[0].x0, 3.25f / 20);
    // The last visible column is 15, its centre at 15.5; 1.25 more gives 16.75. On the other side
    // 4.5 - 1.25 gives 3.25.
    EXPECT_FLOAT_EQ(o.bands[0].x1, 16.75f / 20);
    EXPECT_FLOAT_EQ(o.bands[0].y0, 3.25f / 20);
    EXPECT_FLOAT_EQ(o.bands[0].y1, 16.75f / 20);
}

} // namespace

// A core is written without blending: every pixel filtering reads from any sample in it (a
// quarter pixel beyond its sides, as the rasteriser may round) must be wholly opaque, and the
// cores lie inside their band, stacked.
TEST(Outline, CoresReadOnlyOpaquePixels) {
    struct Case {
        const char* name;
        Picture picture;
        double minCorePart; // of the rectangle
    };
    // The outermost ring and two opposite corners are clear, with a rim of alpha 120 inside them.
    // Along the top left cut, (4, 4) is clear, (5, 5) is rim and (6, 5) is opaque.
    auto cutCorners = [](int x, int y) -> unsigned char {
        if (x == 0 || y == 0 || x == 51 || y == 47 || x + y < 9 || (51 - x) + (47 - y) < 9) return 0;
        return x == 1 || y == 1 || x == 50 || y == 46 || x + y < 11 || (51 - x) + (47 - y) < 11 ? 120 : 255;
    };
    const std::vector<Case> cases = {
        {"a soft rim",
         picture(30, 24,
                 [](int x, int y) {
                     // Alpha climbs 0, 85, 170, 255 from the edge inwards, leaving 24 x 18 opaque
                     // pixels. Keeping filtering off the rim limits cores to about 22.5 x 16.5 of
                     // 30 x 24, or 0.52, so 0.45 leaves some slack.
                     return static_cast<unsigned char>(std::min({x, y, 29 - x, 23 - y, 3}) * 85);
                 }),
         0.45},
        {"two cut corners", picture(52, 48, cutCorners), 0.5},
        {"opaque to its edges on two sides", picture(20, 20, [](int x, int) { return x < 15 ? 255 : 0; }),
         0.6},
        {"nowhere opaque", picture(20, 20, [](int x, int y) { return x > 2 && y > 2 ? 200 : 0; }), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& p = c.picture;
        const Outline o = outlineOf(p);
        ASSERT_EQ(o.kind, Outline::Kind::Bands);
        // Reads beyond the picture get the nearest edge pixel, so a core may run right up to an
        // opaque edge.
        auto alpha = [&](int x, int y) {
            return p
                .rgba[(static_cast<size_t>(std::clamp(y, 0, p.h - 1)) * p.w + std::clamp(x, 0, p.w - 1)) * 4 +
                      3];
        };
        double corePart = 0;
        for (size_t i = 0; i < o.size; ++i)
            for (size_t k = 0; k < o.coreCount[i]; ++k) {
                const Outline::Band& core = o.cores[i][k];
                const Outline::Band& band = o.bands[i];
                EXPECT_TRUE(core.x0 >= band.x0 && core.x1 <= band.x1 && core.y0 >= band.y0 &&
                            core.y1 <= band.y1);
                if (k > 0) {
                    EXPECT_GE(core.y0, o.cores[i][k - 1].y1);
                }
                corePart += (core.x1 - core.x0) * (core.y1 - core.y0);
                for (double sy = core.y0 * p.h - 0.25; sy <= core.y1 * p.h + 0.25; sy += 0.125)
                    for (double sx = core.x0 * p.w - 0.25; sx <= core.x1 * p.w + 0.25; sx += 0.125) {
                        // The sample lies between the centres of pixels tx and tx + 1: 3.9 reads 3
                        // and 4. It takes floor, as a bare cast would turn -0.75 into 0 instead of
                        // -1.
                        const int tx = static_cast<int>(std::floor(sx - 0.5)),
                                  ty = static_cast<int>(std::floor(sy - 0.5));
                        EXPECT_TRUE(alpha(tx, ty) == 255 && alpha(tx + 1, ty) == 255 &&
                                    alpha(tx, ty + 1) == 255 && alpha(tx + 1, ty + 1) == 255)
                            << "sample " << sx << "," << sy;
                    }
            }
        EXPECT_GE(corePart, c.minCorePart);
        // The check above passes for any sum when the minimum is 0, so a picture with no opaque
        // pixel needs this one to show it gets no core area.
        if (c.minCorePart == 0) {
            EXPECT_EQ(corePart, 0);
        }
    }
}
