// SPDX-License-Identifier: Apache-2.0
// Counts the pixels a frame's quads cover on their target: the sum of their areas, and apart
// the part drawn with blending (each such pixel is read back and mixed, not only written).
// Filling pixels, not the game's logic, bounds a frame on a phone's GPU and on a software
// rasteriser alike, so the benchmarks report it beside the window's own pixels.
#pragma once

#include "engine/base/Geometry.h"

namespace render {

/// Pixels covered by a frame's quads (overlaps counted as often as they are drawn).
struct Fill {
    double covered = 0; ///< all quads
    double blended = 0; ///< the quads drawn with blending on
};

/// Adds up quads' areas in target pixels, clipped to where the target lets them draw.
class FillCounter {
public:
    /// Starts a frame: nothing counted, design units mapped 1:1 onto pixels, no clip.
    void begin();
    /// Design point p lands on pixel p * scale + offset; what falls outside `clip` (pixels) is
    /// not drawn and not counted.
    void setMapping(engine::Vec2 scale, engine::Vec2 offset, const engine::Rect& clip);
    /// Counts a quad with corners in design space (BL, BR, TR, TL).
    void add(const engine::Vec2 corners[4], bool blended);
    /// Takes back a blended quad's part that a quad drawn before it in the same place keeps it
    /// from drawing (an opaque core under its band, where the band fails the depth test).
    void uncount(const engine::Vec2 corners[4]);
    const Fill& fill() const { return m_fill; }
    /// Target pixels to a design unit, across and up.
    engine::Vec2 scale() const { return m_scale; }

private:
    /// The pixels of the target a quad covers.
    double areaOf(const engine::Vec2 corners[4]) const;
    Fill m_fill;
    engine::Vec2 m_scale{1, 1}, m_offset{0, 0};
    engine::Rect m_clip{-1e9f, -1e9f, 2e9f, 2e9f};
};

/// The area of the convex quadrilateral `corners` (in order, either way round) inside `clip`.
double clippedArea(const engine::Vec2 corners[4], const engine::Rect& clip);

} // namespace render
