// Shelf packing with reuse of freed places (split guillotine-wise when a smaller one takes it).
#include "render/AtlasPacker.h"

namespace render {

AtlasPacker::AtlasPacker(int width, int height) : m_width(width), m_height(height) {}

void AtlasPacker::reset() {
    m_top = 0;
    m_live = 0;
    m_shelves.clear();
    m_free.clear();
}

std::optional<AtlasRect> AtlasPacker::allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w > m_width || h > m_height) return std::nullopt;
    // A freed place first: the one that leaves the least area unused.
    int best = -1;
    long bestWaste = 0;
    for (size_t i = 0; i < m_free.size(); ++i) {
        const AtlasRect& f = m_free[i];
        if (f.w < w || f.h < h) continue;
        long waste = static_cast<long>(f.w) * f.h - static_cast<long>(w) * h;
        if (best < 0 || waste < bestWaste) best = static_cast<int>(i), bestWaste = waste;
    }
    if (best >= 0) {
        AtlasRect f = m_free[static_cast<size_t>(best)];
        m_free.erase(m_free.begin() + best);
        // What is left: a strip to the right as tall as the rectangle, and all below it.
        if (f.w > w) m_free.push_back({f.x + w, f.y, f.w - w, h});
        if (f.h > h) m_free.push_back({f.x, f.y + h, f.w, f.h - h});
        ++m_live;
        return AtlasRect{f.x, f.y, w, h};
    }
    // The lowest shelf that is tall enough and has room, wasting the least height.
    Shelf* shelf = nullptr;
    for (auto& s : m_shelves) {
        if (s.height < h || m_width - s.used < w) continue;
        if (!shelf || s.height < shelf->height) shelf = &s;
    }
    if (!shelf) {
        if (m_height - m_top < h) return std::nullopt;
        m_shelves.push_back({m_top, h, 0});
        m_top += h;
        shelf = &m_shelves.back();
    }
    AtlasRect r{shelf->used, shelf->y, w, h};
    shelf->used += w;
    ++m_live;
    return r;
}

void AtlasPacker::release(const AtlasRect& rect) {
    if (m_live <= 0) return;
    --m_live;
    if (m_live == 0) {
        reset();
        return;
    }
    m_free.push_back(rect);
}

} // namespace render
