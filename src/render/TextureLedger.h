// SPDX-License-Identifier: Apache-2.0
// The renderer's books of its textures, kept apart from GL: which pictures have a GPU copy and
// where it lies (a place on a shared atlas page or a texture of their own), how tall each page
// must be, when a page or a texture is no longer used, and how much GPU memory the textures
// hold. The renderer makes, fills and deletes the GL textures these books name.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/TextureCache.h"
#include "render/AtlasPacker.h"
#include "render/Outline.h"

namespace render {

/// The GPU memory of the textures a renderer made, as it counts what it uploaded.
struct TextureMemory {
    long pageBytes = 0, pictureBytes = 0, labelBytes = 0, targetBytes = 0;
    int pages = 0, pictures = 0, labels = 0, targets = 0;
    long rgba8888Bytes = 0, rgb565Bytes = 0; ///< bytes by pixel format
    /// What the screen's drawing holds: pages, pictures of their own and labels (the
    /// off-screen target is the window's stand-in and counted apart).
    long screenBytes() const { return pageBytes + pictureBytes + labelBytes; }
};

/// Where a picture lies in the GL texture that holds it: a page's sub-rectangle or a whole
/// texture of its own. Picture coordinates 0..1 map linearly onto u0..u1 and v0..v1.
struct TextureRegion {
    unsigned name = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool opaque = false; ///< no pixel of the picture is transparent
    Outline outline;     ///< what of the picture is drawn, found at upload
    float u(float t) const { return u0 + (u1 - u0) * t; }
    float v(float t) const { return v0 + (v1 - v0) * t; }
};

class TextureLedger {
public:
    /// Pictures larger than this on a side keep a texture of their own.
    static constexpr int kMaxPackedSide = 1024;
    /// Pages are made and grown this many rows at a time.
    static constexpr int kPageRowStep = 256;

    /// A shared texture many small pictures are packed into, each inside a gutter of its own
    /// edge pixels so that linear filtering never reaches a neighbour. Its texture is as wide
    /// as a page can be and only as tall as what it holds needs: its rows grow (kPageRowStep at
    /// a time) when a picture needs more. Its first place is a white 3 x 3 picture.
    struct Page {
        unsigned name = 0;
        AtlasPacker packer;
        int rows = 0;       // of its texture (0 until it is made)
        int rowsWanted = 0; // what its places need: the texture is to be made this tall
        int pictures = 0;
        Page(int size, int rows) : packer(size, size), rowsWanted(rows) {}
        int capacity() const { return std::max(rows, rowsWanted); }
        /// True while its texture is to be made, or made again taller.
        bool needsTexture() const { return rows < rowsWanted; }
    };
    /// A picture with a GPU copy: the reference that keeps it, and where the copy is.
    struct Picture {
        engine::RefPtr<engine::Texture2D> texture;
        int page = -1;       // index of its page; -1 for a texture of its own
        bool rgb565 = false; // a texture of its own in 16 bits, without alpha
        bool opaque = false; // every pixel read at upload was opaque
        Outline outline;     // around the pixels read at upload that are not all zero
        AtlasRect place;     // with its gutter, on the page
        TextureRegion region;
    };
    /// What a GL texture is for.
    enum class Use { Page, Picture, Label, Target };

    /// Books for pages `pageSize` pixels on a side.
    explicit TextureLedger(int pageSize = 2048) : m_pageSize(pageSize) {}

    int pageSize() const { return m_pageSize; }
    /// Pages keep their size for the books' life (a new context finds every place): only
    /// while there is no page does a new size take.
    void setPageSize(int size);

    // --- pictures --------------------------------------------------------------------------
    /// The picture's entry, or null while it has none.
    Picture* find(const engine::Texture2D* texture);
    /// The picture's entry, made (without a place) when it has none.
    Picture& entry(engine::Texture2D* texture);
    /// Every picture's entry.
    std::unordered_map<engine::Texture2D*, Picture>& pictures() { return m_pictures; }
    /// Finds `picture` a place on a page for a w x h picture; false when it is to keep a
    /// texture of its own (too large for a page). The page's texture may then need making or
    /// growing (Page::needsTexture()): a page with room in the rows it has, else the one that
    /// grows the least, else a new page as tall as the picture needs.
    bool placeOnPage(Picture& picture, int w, int h);
    /// Where a picture in `picture`'s place lies on its page's texture.
    TextureRegion regionOnPage(const Picture& picture) const;
    /// The centre of `page`'s white texel, for colour layers drawn in the page's batch.
    TextureRegion whiteOf(const Page& page) const;
    /// Gives `picture`'s place back; the GL texture that is no longer used (its own, or its
    /// page's when it was the page's last picture, the page then gone), or 0.
    unsigned release(Picture& picture);
    /// Releases and forgets every picture `drop` picks; the GL textures no longer used.
    std::vector<unsigned> releaseWhere(const std::function<bool(const Picture&)>& drop);
    /// True for each page less than half of whose texture is in use.
    std::vector<bool> sparsePages() const;

    // --- pages -----------------------------------------------------------------------------
    /// A new page that will be `rows` rows tall (rounded up to a row step), with its white
    /// picture placed; its index.
    int newPage(int rows);
    /// Pages by index (null where a page was freed and not yet made again).
    const std::vector<std::unique_ptr<Page>>& pages() const { return m_pages; }
    Page* page(int index) { return m_pages[static_cast<size_t>(index)].get(); }

    // --- GPU memory ------------------------------------------------------------------------
    /// Counts a texture the renderer made (w x h, 4 bytes a pixel or 2 in 16 bits).
    void noteTexture(unsigned name, Use use, int w, int h, bool rgb565 = false);
    /// Stops counting a deleted texture.
    void forgetTexture(unsigned name);
    /// Textures made and not deleted.
    size_t textureCount() const { return m_textures.size(); }
    std::vector<unsigned> textureNames() const;
    TextureMemory memory() const;

    /// The context and every texture in it are gone: pages and pictures lose their names,
    /// nothing is counted; every place stays where it was.
    void forgetNames();

private:
    struct Counted {
        Use use;
        long bytes;
        bool rgb565;
    };
    /// Rows for a page that must hold `rows` rows: a whole number of row steps, at most a page.
    int pageRowsFor(int rows) const;

    int m_pageSize;
    std::vector<std::unique_ptr<Page>> m_pages;
    /// Pictures with a GPU copy, held until the renderer lets them go.
    std::unordered_map<engine::Texture2D*, Picture> m_pictures;
    /// Every GL texture the renderer made and has not deleted, by name.
    std::unordered_map<unsigned, Counted> m_textures;
};

} // namespace render
