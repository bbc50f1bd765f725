// SPDX-License-Identifier: Apache-2.0
// The atlas packer: places never overlap and stay on the page whatever the order of allocations
// and releases, freed places join again, and pages stay well used through many screen changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "render/AtlasPacker.h"

namespace {

using render::AtlasPacker;
using render::AtlasRect;

bool overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Checks that the places in use are on a size x size page and apart from each other.
::testing::AssertionResult apartAndOnThePage(const std::vector<AtlasRect>& live, int size) {
    for (size_t i = 0; i < live.size(); ++i) {
        const AtlasRect& r = live[i];
        if (r.x < 0 || r.y < 0 || r.x + r.w > size || r.y + r.h > size)
            return ::testing::AssertionFailure() << "place " << i << " leaves the page";
        for (size_t j = i + 1; j < live.size(); ++j)
            if (overlap(r, live[j]))
                return ::testing::AssertionFailure() << "places " << i << " and " << j << " overlap";
    }
    return ::testing::AssertionSuccess();
}

TEST(AtlasPackerTest, RandomAllocationsAndReleasesNeverOverlapAndStayOnThePage) {
    struct {
        unsigned seed;
        int page, maxSide;
    } cases[] = {{1, 256, 40}, {2, 256, 130}, {3, 512, 64}, {4, 97, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        std::mt19937 rng(c.seed);
        AtlasPacker packer(c.page, c.page);
        std::vector<AtlasRect> live;
        long area = 0;
        for (int step = 0; step < 600; ++step) {
            if (!live.empty() && rng() % 3 == 0) {
                size_t i = rng() % live.size();
                packer.release(live[i]);
                area -= static_cast<long>(live[i].w) * live[i].h;
                live.erase(live.begin() + static_cast<long>(i));
            } else {
                int w = 1 + static_cast<int>(rng() % c.maxSide), h = 1 + static_cast<int>(rng() % c.maxSide);
                if (auto place = packer.allocate(w, h)) {
                    EXPECT_EQ(place->w, w);
                    EXPECT_EQ(place->h, h);
                    live.push_back(*place);
                    area += static_cast<long>(w) * h;
                }
            }
            ASSERT_TRUE(apartAndOnThePage(live, c.page)) << "after step " << step;
            ASSERT_EQ(packer.liveCount(), static_cast<int>(live.size()));
            ASSERT_EQ(packer.liveArea(), area);
        }
    }
}

TEST(AtlasPackerTest, FreedNeighboursJoinIntoOnePlace) {
    // Four quarters fill the page; whichever two neighbours are freed, a half fits where they
    // were, and once all are freed the whole page does.
    struct {
        const char* name;
        int freed[2];
        int w, h;
    } cases[] = {
        {"top row", {0, 1}, 128, 64}, {"left column", {0, 2}, 64, 128}, {"bottom row", {2, 3}, 128, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasPacker packer(128, 128);
        std::vector<AtlasRect> quarters;
        for (int i = 0; i < 4; ++i)
            quarters.push_back(*packer.allocate(64, 64));
        std::sort(quarters.begin(), quarters.end(),
                  [](const AtlasRect& a, const AtlasRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_FALSE(packer.allocate(1, 1));
        for (int i : c.freed)
            packer.release(quarters[static_cast<size_t>(i)]);
        auto half = packer.allocate(c.w, c.h);
        ASSERT_TRUE(half);
        EXPECT_EQ(half->x, quarters[static_cast<size_t>(c.freed[0])].x);
        EXPECT_EQ(half->y, quarters[static_cast<size_t>(c.freed[0])].y);
        packer.release(*half);
        for (int i = 0; i < 4; ++i)
            if (i != c.freed[0] && i != c.freed[1]) packer.release(quarters[static_cast<size_t>(i)]);
        EXPECT_TRUE(packer.allocate(128, 128));
    }
}

TEST(AtlasPackerTest, PagesStayWellUsedThroughRoundsOfChurn) {
    // As at screen changes: pictures worth 1.8 pages are placed on as many 2048-pixel pages as
    // they need; each round half of them go and new ones take their room. A page is made when
    // no page has a place and dropped when empty. Without joining freed places, use fell to a
    // third of the pages within six rounds.
    constexpr int kPage = 2048;
    const long target = static_cast<long>(kPage) * kPage * 18 / 10;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<std::unique_ptr<AtlasPacker>> pages;
        struct Placed {
            size_t page;
            AtlasRect place;
        };
        std::vector<Placed> live;
        long area = 0;
        auto place = [&] {
            int w = 8 + static_cast<int>(rng() % 250), h = 8 + static_cast<int>(rng() % 250);
            for (size_t i = 0;; ++i) {
                if (i == pages.size()) pages.push_back(std::make_unique<AtlasPacker>(kPage, kPage));
                if (!pages[i]) pages[i] = std::make_unique<AtlasPacker>(kPage, kPage);
                if (auto r = pages[i]->allocate(w, h)) {
                    live.push_back({i, *r});
                    area += static_cast<long>(w) * h;
                    return;
                }
            }
        };
        auto use = [&] {
            long pagesInUse =
                std::count_if(pages.begin(), pages.end(), [](const auto& p) { return p && p->liveCount(); });
            return static_cast<double>(area) / (static_cast<double>(pagesInUse) * kPage * kPage);
        };
        while (area < target)
            place();
        for (int round = 1; round <= 6; ++round) {
            SCOPED_TRACE(round);
            std::shuffle(live.begin(), live.end(), rng);
            for (size_t i = live.size() / 2; i < live.size(); ++i) {
                auto& page = pages[live[i].page];
                page->release(live[i].place);
                area -= static_cast<long>(live[i].place.w) * live[i].place.h;
                if (page->liveCount() == 0) page.reset();
            }
            live.resize(live.size() / 2);
            while (area < target)
                place();
            EXPECT_GE(use(), 0.55);
        }
    }
}

} // namespace
