// SPDX-License-Identifier: Apache-2.0
#include "render/TextureLedger.h"

namespace render {

// Keeps three tables without calling GL: pages by index, pictures by texture pointer, byte counts
// by GL name. A picture gets its entry from entry() and a place from placeOnPage(); once the
// page's texture has its rows, regionOnPage() turns that place into texture coordinates. Releasing
// runs the other way and returns the GL names left for the caller to delete. The byte counts are
// separate: releasing a picture leaves them alone until forgetTexture().
void TextureLedger::setPageSize(int size) {
    if (m_pages.empty()) m_pageSize = size;
}

TextureLedger::Picture* TextureLedger::find(const engine::Texture2D* texture) {
    auto it = m_pictures.find(const_cast<engine::Texture2D*>(texture));
    return it == m_pictures.end() ? nullptr : &it->second;
}

TextureLedger::Picture& TextureLedger::entry(engine::Texture2D* texture) {
    Picture& picture = m_pictures[texture];
    picture.texture = texture;
    return picture;
}

int TextureLedger::pageRowsFor(int rows) const {
    // Not a power of two: a page of two stacked backgrounds needs 1540 rows, not 2048.
    int steps = std::max(1, (rows + kPageRowStep - 1) / kPageRowStep);
    // 1540 rows make (1540 + 255) / 256 = 7 steps, so 1792 rows, cut to the page size if that is
    // smaller.
    return std::min(steps * kPageRowStep, m_pageSize);
}

int TextureLedger::newPage(int rows) {
    auto page = std::make_unique<Page>(m_pageSize, pageRowsFor(rows));
    page->packer.allocate(3, 3); // the white texel's place
    // A freed slot is filled again and slots are never removed, so the page indexes stored in
    // pictures stay valid.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (!m_pages[i]) {
            m_pages[i] = std::move(page);
            return static_cast<int>(i);
        }
    m_pages.push_back(std::move(page));
    return static_cast<int>(m_pages.size() - 1);
}

// Expects picture.page to be -1: with a page already set, the searches are skipped and the picture
// is counted again. The 2 added to each side is the gutter, one pixel on every edge.
bool TextureLedger::placeOnPage(Picture& picture, int w, int h) {
    if (w > kMaxPackedSide || h > kMaxPackedSide || w + 2 > m_pageSize || h + 2 > m_pageSize) return false;
    Picture& u = picture;
    // A page with room in the rows it has (or will have); else one that grows the least to make
    // room; else a new page as tall as the picture needs.
    for (size_t i = 0; i < m_pages.size() && u.page < 0; ++i)
        if (m_pages[i])
            if (auto place = m_pages[i]->packer.allocate(w + 2, h + 2, m_pages[i]->capacity()))
                u.page = static_cast<int>(i), u.place = *place;
    // Heights are tried from the lowest up, across all pages at each height, so a page that can
    // take the picture at 512 rows wins over one that needs 768.
    for (int rows = 2 * kPageRowStep; rows <= m_pageSize && u.page < 0; rows += kPageRowStep)
        for (size_t i = 0; i < m_pages.size() && u.page < 0; ++i)
            if (m_pages[i] && m_pages[i]->capacity() < rows)
                if (auto place = m_pages[i]->packer.allocate(w + 2, h + 2, rows))
                    u.page = static_cast<int>(i), u.place = *place;
    if (u.page < 0) {
        int i = newPage(h + 2);
        Page& page = *m_pages[static_cast<size_t>(i)];
        if (auto place = page.packer.allocate(w + 2, h + 2, page.capacity())) u.page = i, u.place = *place;
    }
    if (u.page < 0) return false;
    Page& page = *m_pages[static_cast<size_t>(u.page)];
    ++page.pictures;
    // Only ever rises. A place at y 200 that is 102 tall ends at row 302, so the page wants 512
    // rows.
    page.rowsWanted = std::max(page.rowsWanted, pageRowsFor(u.place.y + u.place.h));
    return true;
}

// Needs page.rows above 0, and must be asked again after the page grows, since v is divided by the
// rows. On a 2048 page, a place at x 3 that is 102 wide gives u from 4/2048 to 104/2048, the 100
// picture pixels.
TextureRegion TextureLedger::regionOnPage(const Picture& picture) const {
    const Page& page = *m_pages[static_cast<size_t>(picture.page)];
    auto w = static_cast<float>(m_pageSize), h = static_cast<float>(page.rows);
    const AtlasRect& p = picture.place; // the picture lies inside its one-pixel gutter
    return {page.name,
            static_cast<float>(p.x + 1) / w,
            static_cast<float>(p.y + 1) / h,
            static_cast<float>(p.x + p.w - 1) / w,
            static_cast<float>(p.y + p.h - 1) / h,
            picture.opaque,
            picture.outline};
}

TextureRegion TextureLedger::whiteOf(const Page& page) const {
    // 1.5 is the middle of the centre texel of a 3 x 3 place at the page's corner, so linear
    // filtering meets only white. This relies on newPage() placing it first.
    const float u = 1.5f / static_cast<float>(m_pageSize), v = 1.5f / static_cast<float>(page.rows);
    return {page.name, u, v, u, v, true};
}

unsigned TextureLedger::release(Picture& picture) {
    unsigned unused = 0;
    if (picture.page < 0) {
        unused = picture.region.name;
    } else if (auto& page = m_pages[static_cast<size_t>(picture.page)]) {
        page->packer.release(picture.place);
        // The white picture is not in this count, so a page holding nothing else is freed.
        if (--page->pictures <= 0) {
            unused = page->name;
            page.reset();
        }
    }
    picture.region.name = 0;
    return unused;
}

std::vector<unsigned> TextureLedger::releaseWhere(const std::function<bool(const Picture&)>& drop) {
    std::vector<unsigned> unused;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!drop(it->second)) {
            ++it;
            continue;
        }
        // 0 means there is nothing to delete, for example while the page still holds other
        // pictures. The place is given back before erase() drops the entry and its texture
        // reference.
        if (unsigned name = release(it->second)) unused.push_back(name);
        it = m_pictures.erase(it);
    }
    return unused;
}

std::vector<bool> TextureLedger::sparsePages() const {
    std::vector<bool> sparse(m_pages.size());
    // A page whose texture has no rows yet is never sparse. At 2048 x 512 the limit is 524288 live
    // pixels, and exactly half in use is not sparse.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (const Page* page = m_pages[i].get())
            sparse[i] =
                page->rows > 0 && page->packer.liveArea() * 2 < static_cast<long>(m_pageSize) * page->rows;
    return sparse;
}

void TextureLedger::noteTexture(unsigned name, Use use, int w, int h, bool rgb565) {
    // Noting a name again replaces its earlier count; name 0 is no texture and is skipped.
    if (name) m_textures[name] = {use, static_cast<long>(w) * h * (rgb565 ? 2 : 4), rgb565};
}

void TextureLedger::forgetTexture(unsigned name) {
    m_textures.erase(name);
}

std::vector<unsigned> TextureLedger::textureNames() const {
    std::vector<unsigned> names;
    names.reserve(m_textures.size());
    for (const auto& [name, counted] : m_textures)
        names.push_back(name);
    return names;
}

TextureMemory TextureLedger::memory() const {
    TextureMemory m;
    for (const auto& [name, t] : m_textures) {
        // Both arrays are indexed by the value of Use, so their order must follow the enum's:
        // Page, Picture, Label, Target.
        long* bytes[] = {&m.pageBytes, &m.pictureBytes, &m.labelBytes, &m.targetBytes};
        int* counts[] = {&m.pages, &m.pictures, &m.labels, &m.targets};
        *bytes[static_cast<int>(t.use)] += t.bytes;
        ++*counts[static_cast<int>(t.use)];
        // Targets are left out, so the two format totals add up to screenBytes().
        if (t.use != Use::Target) (t.rgb565 ? m.rgb565Bytes : m.rgba8888Bytes) += t.bytes;
    }
    return m;
}

// With the names at 0, a later release() cannot return a name that now belongs to another texture.
// Page rows are kept, so needsTexture() stays false for a page that already had the rows it
// wanted.
void TextureLedger::forgetNames() {
    m_textures.clear();
    for (auto& page : m_pages)
        if (page) page->name = 0;
    for (auto& [texture, picture] : m_pictures)
        picture.region.name = 0;
}

} // namespace render
