// SPDX-License-Identifier: Apache-2.0
// The renderer's books of its textures, without GL: where pictures go (a page, or a texture of
// their own), how tall a page must be made, when a page's or a picture's texture is no longer
// used, which pages are sparse, and the GPU memory counted by use and pixel format.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/TextureCache.h"
#include "render/TextureLedger.h"

namespace {

using render::TextureLedger;

// A picture for the books: only its address matters to them.
engine::RefPtr<engine::Texture2D> newPicture() {
    auto* texture = new engine::Texture2D();
    engine::RefPtr<engine::Texture2D> held(texture);
    texture->release(); // the RefPtr's reference is the only one
    return held;
}

// The books' pictures and the pictures themselves, kept alive together.
struct Books {
    TextureLedger ledger;
    std::vector<engine::RefPtr<engine::Texture2D>> held;

    TextureLedger::Picture& add(int w, int h, bool* onPage = nullptr) {
        held.push_back(newPicture());
        TextureLedger::Picture& picture = ledger.entry(held.back().get());
        bool placed = ledger.placeOnPage(picture, w, h);
        if (onPage) *onPage = placed;
        return picture;
    }
    // The renderer made every page's texture as tall as it is wanted, named from `firstName` on.
    void makePages(unsigned firstName = 100) {
        for (const auto& page : ledger.pages())
            if (page && page->needsTexture()) page->rows = page->rowsWanted, page->name = firstName++;
    }
};

TEST(TextureLedgerTest, SmallPicturesSharePagesAndLargeOnesKeepATextureOfTheirOwn) {
    struct Case {
        int w, h;
        bool onPage;
    } cases[] = {
        {1, 1, true},     {100, 60, true},  {1024, 1024, true}, {1025, 8, false},
        {8, 1025, false}, {2047, 4, false}, {300, 700, true},   {40, 40, true},
    };
    Books books;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        bool onPage = false;
        TextureLedger::Picture& picture = books.add(c.w, c.h, &onPage);
        EXPECT_EQ(onPage, c.onPage);
        if (!onPage) {
            EXPECT_EQ(picture.page, -1);
            continue;
        }
        // The place holds the picture and its one-pixel gutter, inside the rows its page will
        // be made with: whole row steps, never more than the page.
        const TextureLedger::Page* page = books.ledger.page(picture.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(picture.place.w, c.w + 2);
        EXPECT_EQ(picture.place.h, c.h + 2);
        EXPECT_LE(picture.place.y + picture.place.h, page->rowsWanted);
        EXPECT_EQ(page->rowsWanted % TextureLedger::kPageRowStep, 0);
        EXPECT_LE(page->rowsWanted, books.ledger.pageSize());
        EXPECT_TRUE(page->needsTexture());
    }
    // Everything that fits went onto one page, which grew to hold it rather than a second one.
    int pages = 0;
    for (const auto& page : books.ledger.pages())
        pages += page ? 1 : 0;
    EXPECT_EQ(pages, 1);
}

TEST(TextureLedgerTest, APageMadeGrowsOnlyForAPictureItsRowsCannotHold) {
    Books books;
    TextureLedger::Picture& first = books.add(100, 100);
    books.makePages();
    const TextureLedger::Page& page = *books.ledger.page(first.page);
    EXPECT_EQ(page.rows, TextureLedger::kPageRowStep);
    // Another small picture fits in the rows the page has.
    books.add(100, 100);
    EXPECT_FALSE(page.needsTexture());
    // A tall one makes it wanted taller, by whole row steps.
    books.add(50, 600);
    EXPECT_TRUE(page.needsTexture());
    EXPECT_EQ(page.rowsWanted, 3 * TextureLedger::kPageRowStep);
}

TEST(TextureLedgerTest, ALastPictureGivesBackItsPagesTextureAndAPictureOfItsOwnItsTexture) {
    Books books;
    TextureLedger::Picture& a = books.add(30, 30);
    TextureLedger::Picture& b = books.add(30, 30);
    TextureLedger::Picture& own = books.add(1500, 10);
    books.makePages(7);
    own.region.name = 9;
    ASSERT_EQ(a.page, b.page);
    EXPECT_EQ(books.ledger.release(a), 0u) << "the page still holds b";
    EXPECT_NE(books.ledger.page(b.page), nullptr);
    EXPECT_EQ(books.ledger.release(b), 7u);
    EXPECT_EQ(books.ledger.pages()[static_cast<size_t>(b.page)], nullptr);
    EXPECT_EQ(books.ledger.release(own), 9u);
    // A freed page's slot is taken again by the next new page.
    EXPECT_EQ(books.ledger.newPage(3), b.page);
}

TEST(TextureLedgerTest, ReleasingWhatAPredicatePicksForgetsThosePicturesAndNamesTheTexturesFreed) {
    Books books;
    books.add(30, 30);
    TextureLedger::Picture& own = books.add(1500, 10);
    books.makePages(7);
    own.region.name = 9;
    const engine::Texture2D* ownTexture = own.texture.get();
    auto freed = books.ledger.releaseWhere([](const TextureLedger::Picture& p) { return p.page < 0; });
    EXPECT_EQ(freed, std::vector<unsigned>{9});
    EXPECT_EQ(books.ledger.find(ownTexture), nullptr);
    EXPECT_EQ(books.ledger.pictures().size(), 1u);
    freed = books.ledger.releaseWhere([](const TextureLedger::Picture&) { return true; });
    EXPECT_EQ(freed, std::vector<unsigned>{7});
    EXPECT_TRUE(books.ledger.pictures().empty());
}

TEST(TextureLedgerTest, APageLessThanHalfInUseIsSparse) {
    Books books;
    TextureLedger::Picture& left = books.add(1000, 1000);
    TextureLedger::Picture& right = books.add(1000, 1000);
    ASSERT_EQ(left.page, right.page);
    const auto index = static_cast<size_t>(left.page);
    ASSERT_EQ(books.ledger.page(left.page)->rowsWanted, 1024) << "the two side by side";
    EXPECT_FALSE(books.ledger.sparsePages()[index]) << "a page not made yet is not sparse";
    books.makePages();
    EXPECT_FALSE(books.ledger.sparsePages()[index]);
    books.ledger.release(left);
    EXPECT_TRUE(books.ledger.sparsePages()[index]);
}

TEST(TextureLedgerTest, RegionsLieInsideTheGutterAndForgottenNamesKeepThePlaces) {
    Books books;
    TextureLedger::Picture& picture = books.add(20, 10);
    books.makePages(5);
    const TextureLedger::Page& page = *books.ledger.page(picture.page);
    const render::TextureRegion r = books.ledger.regionOnPage(picture);
    const float w = static_cast<float>(books.ledger.pageSize()), h = static_cast<float>(page.rows);
    EXPECT_EQ(r.name, 5u);
    EXPECT_FLOAT_EQ(r.u0, static_cast<float>(picture.place.x + 1) / w);
    EXPECT_FLOAT_EQ(r.v0, static_cast<float>(picture.place.y + 1) / h);
    EXPECT_FLOAT_EQ((r.u1 - r.u0) * w, 20.0f);
    EXPECT_FLOAT_EQ((r.v1 - r.v0) * h, 10.0f);
    // The white texel is the centre of the page's first place, apart from every picture.
    const render::TextureRegion white = books.ledger.whiteOf(page);
    EXPECT_FLOAT_EQ(white.u0 * w, 1.5f);
    EXPECT_FLOAT_EQ(white.v0 * h, 1.5f);
    EXPECT_GE(picture.place.x + picture.place.y, 3);

    const render::AtlasRect place = picture.place;
    picture.region = r;
    books.ledger.noteTexture(5, TextureLedger::Use::Page, 2048, page.rows);
    books.ledger.forgetNames();
    EXPECT_EQ(page.name, 0u);
    EXPECT_EQ(picture.region.name, 0u);
    EXPECT_EQ(books.ledger.textureCount(), 0u);
    EXPECT_EQ(picture.place.x, place.x);
    EXPECT_EQ(picture.place.y, place.y);
}

TEST(TextureLedgerTest, MemoryIsCountedByUseAndPixelFormat) {
    TextureLedger ledger;
    using Use = TextureLedger::Use;
    ledger.noteTexture(1, Use::Page, 2048, 256);
    ledger.noteTexture(2, Use::Picture, 100, 50, true);
    ledger.noteTexture(3, Use::Picture, 10, 10);
    ledger.noteTexture(4, Use::Label, 30, 10);
    ledger.noteTexture(5, Use::Target, 64, 64);
    ledger.noteTexture(0, Use::Label, 30, 10); // a texture the driver refused: nothing made
    render::TextureMemory m = ledger.memory();
    EXPECT_EQ(m.pageBytes, 2048L * 256 * 4);
    EXPECT_EQ(m.pictureBytes, 100L * 50 * 2 + 10 * 10 * 4);
    EXPECT_EQ(m.labelBytes, 30L * 10 * 4);
    EXPECT_EQ(m.targetBytes, 64L * 64 * 4);
    EXPECT_EQ((std::vector<int>{m.pages, m.pictures, m.labels, m.targets}), (std::vector<int>{1, 2, 1, 1}));
    // The off-screen target is counted apart from the screen's textures and their formats.
    EXPECT_EQ(m.rgb565Bytes, 100L * 50 * 2);
    EXPECT_EQ(m.rgba8888Bytes, m.screenBytes() - m.rgb565Bytes);
    ledger.forgetTexture(2);
    ledger.forgetTexture(5);
    m = ledger.memory();
    EXPECT_EQ(m.rgb565Bytes, 0);
    EXPECT_EQ(m.targets, 0);
    EXPECT_EQ(ledger.textureCount(), 3u);
}

} // namespace
