// SPDX-License-Identifier: Apache-2.0
// The highlight's order on every screen, at a 4:3 window and a tall phone's, in English and in
// Arabic: rows from the top, each row in the language's reading direction; Tab walks it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/SimStart.h"
#include "game/app/TapTargets.h"
#include "platform/headless/Simulator.h"

namespace {

std::string highlighted(const headless::Simulator& sim) {
    return sim.highlighted() ? sim.highlighted()->getName() : "";
}

struct Window {
    int width, height;
};
constexpr Window kWindows[] = {{1024, 768}, {2340, 1080}};

TEST(HighlightOrder, TheLevelScreenReadsInTheLanguagesDirection) {
    struct Case {
        const char* lang;
        std::vector<std::string> order;
    } cases[] = {
        {"en", {"backButton", "languageButton", "level2Button", "level1Button", "level3Button"}},
        {"ar", {"languageButton", "backButton", "level2Button", "level3Button", "level1Button"}},
    };
    for (const Window& w : kWindows)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(w.width));
            headless::Simulator sim(headless::Options{
                .windowWidth = w.width, .windowHeight = w.height, .lang = c.lang, .start = "Level_screen"});
            ASSERT_TRUE(zbtest::started(sim));
            std::string error;
            ASSERT_TRUE(sim.runLine("wait 2", &error));
            std::vector<std::string> order;
            for (const game::TapTarget& t :
                 game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene()))
                order.push_back(t.node->getName());
            EXPECT_EQ(order, c.order);
            // Tab and Right walk the list in that order, from where the highlight starts.
            ASSERT_TRUE(sim.runLine("key tab", &error));
            const std::string start = highlighted(sim);
            size_t at = 0;
            while (at < order.size() && order[at] != start)
                ++at;
            ASSERT_LT(at, order.size()) << start;
            for (size_t i = 1; i <= order.size(); ++i) {
                ASSERT_TRUE(sim.runLine(
                    i % 2 ? "key tab" : (c.lang == std::string("ar") ? "key left" : "key right"), &error));
                EXPECT_EQ(highlighted(sim), order[(at + i) % order.size()]);
            }
        }
}

// Every screen's list is in reading order, whatever the window and the language.
TEST(HighlightOrder, EveryScreensListIsInReadingOrder) {
    const char* screens[] = {"Main_screen", "Level_screen", "Phase_1", "Phase_2", "Phase_3"};
    for (const Window& w : kWindows)
        for (const char* lang : {"en", "ar"})
            for (const char* screen : screens) {
                SCOPED_TRACE(std::string(screen) + " " + lang + " " + std::to_string(w.width));
                headless::Simulator sim(headless::Options{
                    .windowWidth = w.width, .windowHeight = w.height, .lang = lang, .start = screen});
                ASSERT_TRUE(zbtest::started(sim));
                std::string error;
                ASSERT_TRUE(sim.runLine("wait 4", &error));
                const game::TapTargets targets =
                    game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene());
                EXPECT_FALSE(targets.empty());
                const bool rtl = lang == std::string("ar");
                for (size_t i = 1; i < targets.size(); ++i) {
                    const engine::Rect& a = targets[i - 1].box;
                    const engine::Rect& b = targets[i].box;
                    const bool lower = b.getMidY() < a.getMidY();
                    const bool onward = rtl ? b.getMidX() <= a.getMidX() : b.getMidX() >= a.getMidX();
                    EXPECT_TRUE(lower || onward)
                        << targets[i - 1].node->getName() << " before " << targets[i].node->getName();
                    // Every listed thing lies at least in part in the window's design area.
                    const engine::Size win = engine::Director::getInstance()->getWinSize();
                    EXPECT_TRUE(b.intersectsRect(engine::Rect(0, 0, win.width, win.height)));
                }
            }
}

} // namespace
