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
    /// A row's first and last visible pixel.
    struct Row {
        int y = 0, first = -1, last = -1;
    };
    int m_width;
    std::vector<Row> m_rows; // the rows with a visible pixel, top to bottom
};

} // namespace render
