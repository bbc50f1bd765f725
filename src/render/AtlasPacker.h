// SPDX-License-Identifier: Apache-2.0
// Places rectangles on an atlas page and takes them back; a freed place is joined with the free
// places beside it, so that the page does not break up into pieces too small to use.
#pragma once

#include <optional>
#include <vector>

namespace render {

/// A place on a page, in pixels from the page's top-left corner.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Packs rectangles onto one page of a fixed size. It keeps the page's free space as a list of
/// free rectangles, each as large as it can be (they may overlap each other, never a place in
/// use). A rectangle goes where it leaves the shortest leftover side; what it covers is cut out
/// of every free rectangle. A released place becomes free again and is joined with the free
/// rectangle around it (the free rectangles are made again from the places in use).
class AtlasPacker {
public:
    /// A packer for a width x height page, empty.
    AtlasPacker(int width, int height);
    /// A place for a w x h rectangle within the page's first `rows` rows (all of them by
    /// default), or none when they have no room for it.
    std::optional<AtlasRect> allocate(int w, int h, int rows = -1);
    /// Gives a place back; `rect` must come from allocate() since the last reset().
    void release(const AtlasRect& rect);
    /// Forgets every place: the whole page is free again.
    void reset();
    /// Places handed out and not yet released.
    int liveCount() const { return m_live; }
    /// Pixels of the places handed out and not yet released.
    long liveArea() const { return m_liveArea; }

private:
    /// Cuts `used` out of every free rectangle it overlaps, keeping only the pieces that no
    /// other free rectangle holds.
    void cutOut(const AtlasRect& used);
    /// Makes the free rectangles again from the places in use: every freed place is joined
    /// with the free space around it into rectangles as large as they can be.
    void rebuildFree();

    int m_width, m_height;
    int m_live = 0;
    long m_liveArea = 0;
    std::vector<AtlasRect> m_placed;
    std::vector<AtlasRect> m_free;
    bool m_freeStale = false;
};

} // namespace render
