// Places rectangles on an atlas page: shelves filled left to right, freed places reused.
#pragma once

#include <optional>
#include <vector>

namespace render {

/// A place on a page, in pixels from the page's top-left corner.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Packs rectangles onto one page of a fixed size. Shelves are rows as tall as their first
/// rectangle; a freed place is handed out again to any rectangle that fits in it.
class AtlasPacker {
public:
    /// A packer for a width x height page, empty.
    AtlasPacker(int width, int height);
    /// A place for a w x h rectangle, or none when the page has no room for it.
    std::optional<AtlasRect> allocate(int w, int h);
    /// Gives a place back; `rect` must come from allocate() since the last reset().
    void release(const AtlasRect& rect);
    /// Forgets every place: the whole page is free again.
    void reset();
    /// Places handed out and not yet released.
    int liveCount() const { return m_live; }

private:
    struct Shelf {
        int y, height, used;
    };
    int m_width, m_height;
    int m_top = 0;
    int m_live = 0;
    std::vector<Shelf> m_shelves;
    std::vector<AtlasRect> m_free;
};

} // namespace render
