// SPDX-License-Identifier: Apache-2.0
// The part of a picture that can show when it is drawn: a few upright bands, stacked top to
// bottom, around every pixel that is not wholly transparent. A picture with large transparent
// borders or corners (a pin, a block, a round button) is drawn as its bands instead of its whole
// rectangle, so the pixels around it, which would only blend nothing over what is there, are not
// filled at all. Bands keep the rectangle's own shape (two triangles split along the same
// diagonal, sides along the picture's axes), so a rasteriser interpolates the picture across
// them as it does across the whole quad.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace render {

/// What of a picture is drawn: its whole rectangle, up to four bands inside it, or nothing (no
/// pixel of it shows).
struct Outline {
    enum class Kind : uint8_t { Whole, Bands, Nothing };
    /// A band in picture coordinates (0..1 across, 0..1 down from the top).
    struct Band {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    };
    static constexpr int kMaxBands = 4;
    Kind kind = Kind::Whole;
    std::array<Band, kMaxBands> bands{};
    /// Inside each band, its opaque cores, stacked top to bottom: rectangles where every pixel
    /// linear filtering can read from them is wholly opaque. Under a whole tint a sample there has
    /// alpha exactly 1, so blending it would give the sample back: a core can be written with
    /// blending off, and only the rest of its band blended.
    static constexpr int kMaxCores = 3;
    std::array<std::array<Band, kMaxCores>, kMaxBands> cores{};
    std::array<uint8_t, kMaxBands> coreCount{};
    uint8_t size = 0;
};

/// Finds a picture's outline from its rows as they are read: for each band, the columns that the
/// visible pixels (any channel not zero) of its rows and of the rows beside it can colour under
/// linear filtering, a pixel beyond them and a quarter pixel more, so that every sample outside
/// reads only transparent pixels whatever the scale or rasteriser rounding. Bands are chosen to
/// leave out the most pixels, each band past the first paying for its two extra triangles.
class OutlineFinder {
public:
    explicit OutlineFinder(int width) : m_width(width) {}
    /// Looks at `rows` rows of RGBA pixels starting at row `y`.
    void addRows(int y, int rows, const unsigned char* rgba);
    /// The outline of a picture `height` rows tall: bands when they leave out any pixel.
    Outline outline(int height) const;

private:
    /// A row's first and last visible pixel, and its longest run of opaque ones (none when
    /// opaqueLast < opaqueFirst).
    struct Row {
        int y = 0, first = -1, last = -1;
        int opaqueFirst = 0, opaqueLast = -1;
    };
    /// The opaque run of each of a picture's `height` rows.
    std::vector<std::pair<int, int>> opaqueRuns(int height) const;
    /// The opaque cores between pixel columns `left` and `right` and rows `top` and `bottom`
    /// (in pixels), top to bottom.
    std::vector<Outline::Band> coresIn(const std::vector<std::pair<int, int>>& runs, int left, int right,
                                       int top, int bottom) const;
    int m_width;
    std::vector<Row> m_rows; // the rows with a visible pixel, top to bottom
};

} // namespace render
