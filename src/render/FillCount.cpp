// SPDX-License-Identifier: Apache-2.0
// A quad is clipped to the target's rectangle one edge at a time (it stays convex), and the
// polygon left is measured with the shoelace formula.
#include "render/FillCount.h"

#include <array>
#include <cmath>

namespace render {
namespace {

// A convex polygon: a quad clipped by four edges keeps at most eight corners.
struct Polygon {
    std::array<engine::Vec2, 8> points;
    size_t size = 0;
};

// Keeps the part of the convex polygon `in` on the inner side of the line where the x (axis 0)
// or y (axis 1) coordinate is `edge`: where it is at least `edge` for sign 1, at most for sign -1.
void clipAgainst(Polygon& in, int axis, float edge, float sign) {
    auto distance = [&](engine::Vec2 p) { return sign * ((axis == 0 ? p.x : p.y) - edge); };
    Polygon out;
    for (size_t i = 0; i < in.size; ++i) {
        const engine::Vec2 a = in.points[i], b = in.points[(i + 1) % in.size];
        const float da = distance(a), db = distance(b);
        if (da >= 0) out.points[out.size++] = a;
        if ((da >= 0) != (db >= 0)) out.points[out.size++] = a + (b - a) * (da / (da - db));
    }
    in = out;
}

} // namespace

double clippedArea(const engine::Vec2 corners[4], const engine::Rect& clip) {
    Polygon poly;
    for (int i = 0; i < 4; ++i)
        poly.points[poly.size++] = corners[i];
    clipAgainst(poly, 0, clip.getMinX(), 1);
    clipAgainst(poly, 0, clip.getMaxX(), -1);
    clipAgainst(poly, 1, clip.getMinY(), 1);
    clipAgainst(poly, 1, clip.getMaxY(), -1);
    double twice = 0;
    for (size_t i = 0; i < poly.size; ++i) {
        const engine::Vec2 a = poly.points[i], b = poly.points[(i + 1) % poly.size];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

void FillCounter::begin() {
    *this = FillCounter{};
}

void FillCounter::setMapping(engine::Vec2 scale, engine::Vec2 offset, const engine::Rect& clip) {
    m_scale = scale;
    m_offset = offset;
    m_clip = clip;
}

double FillCounter::areaOf(const engine::Vec2 corners[4]) const {
    engine::Vec2 pixels[4];
    for (int i = 0; i < 4; ++i)
        pixels[i] = {corners[i].x * m_scale.x + m_offset.x, corners[i].y * m_scale.y + m_offset.y};
    return clippedArea(pixels, m_clip);
}

void FillCounter::add(const engine::Vec2 corners[4], bool blended) {
    const double area = areaOf(corners);
    m_fill.covered += area;
    if (blended) m_fill.blended += area;
}

void FillCounter::uncount(const engine::Vec2 corners[4]) {
    const double area = areaOf(corners);
    m_fill.covered -= area;
    m_fill.blended -= area;
}

} // namespace render
