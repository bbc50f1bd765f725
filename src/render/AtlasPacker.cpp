// SPDX-License-Identifier: Apache-2.0
// Maximal free rectangles with best-short-side fit; freed places joined with their neighbours.
#include "render/AtlasPacker.h"

#include <algorithm>
#include <climits>

namespace render {
namespace {

bool overlaps(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const AtlasRect& outer, const AtlasRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

AtlasPacker::AtlasPacker(int width, int height) : m_width(width), m_height(height) {
    reset();
}

void AtlasPacker::reset() {
    m_live = 0;
    m_liveArea = 0;
    m_placed.clear();
    m_free.assign(1, AtlasRect{0, 0, m_width, m_height});
    m_freeStale = false;
}

std::optional<AtlasRect> AtlasPacker::allocate(int w, int h, int rows) {
    if (rows < 0 || rows > m_height) rows = m_height;
    if (w <= 0 || h <= 0 || w > m_width || h > rows) return std::nullopt;
    if (m_freeStale) rebuildFree();
    // The free rectangle whose shorter leftover side is shortest, then whose longer one is;
    // ties go to the one nearest the top left, so the page fills from there.
    const AtlasRect* best = nullptr;
    int bestShort = INT_MAX, bestLong = INT_MAX;
    for (const AtlasRect& f : m_free) {
        if (f.w < w || f.h < h || f.y + h > rows) continue;
        int dw = f.w - w, dh = f.h - h;
        int shortSide = std::min(dw, dh), longSide = std::max(dw, dh);
        bool better = shortSide < bestShort || (shortSide == bestShort && longSide < bestLong) ||
                      (shortSide == bestShort && longSide == bestLong &&
                       (f.y < best->y || (f.y == best->y && f.x < best->x)));
        if (better) best = &f, bestShort = shortSide, bestLong = longSide;
    }
    if (!best) return std::nullopt;
    AtlasRect place{best->x, best->y, w, h};
    cutOut(place);
    m_placed.push_back(place);
    ++m_live;
    m_liveArea += static_cast<long>(w) * h;
    return place;
}

void AtlasPacker::cutOut(const AtlasRect& used) {
    // Rectangles `used` does not touch stay; of the others the pieces left on each side of it,
    // each as large as it can be, are added unless another free rectangle holds them. (A kept
    // rectangle never lies inside a new piece: it would lie inside the rectangle cut.)
    std::vector<AtlasRect> pieces;
    size_t kept = 0;
    for (const AtlasRect& f : m_free) {
        if (!overlaps(f, used)) {
            m_free[kept++] = f;
            continue;
        }
        if (used.x > f.x) pieces.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            pieces.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) pieces.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            pieces.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    m_free.resize(kept);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const AtlasRect& p = pieces[i];
        bool held = std::any_of(m_free.begin(), m_free.begin() + static_cast<long>(kept),
                                [&](const AtlasRect& f) { return contains(f, p); });
        // Of two equal pieces the first is kept.
        for (size_t j = 0; j < pieces.size() && !held; ++j)
            held = j != i && contains(pieces[j], p) && !(contains(p, pieces[j]) && i < j);
        if (!held) m_free.push_back(p);
    }
}

void AtlasPacker::rebuildFree() {
    m_free.assign(1, AtlasRect{0, 0, m_width, m_height});
    for (const AtlasRect& used : m_placed)
        cutOut(used);
    m_freeStale = false;
}

void AtlasPacker::release(const AtlasRect& rect) {
    auto it = std::find_if(m_placed.begin(), m_placed.end(), [&](const AtlasRect& p) {
        return p.x == rect.x && p.y == rect.y && p.w == rect.w && p.h == rect.h;
    });
    if (it == m_placed.end()) return;
    *it = m_placed.back();
    m_placed.pop_back();
    --m_live;
    m_liveArea -= static_cast<long>(rect.w) * rect.h;
    // The free rectangles are made again, joined with the freed place, before the next
    // allocation: releases come in runs (a screen's pictures at once).
    m_freeStale = true;
}

} // namespace render
