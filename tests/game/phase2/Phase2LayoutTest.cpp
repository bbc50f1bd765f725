// SPDX-License-Identifier: Apache-2.0
// Where Phase 2 puts its piles and answer buttons: the front piles, the middle pile and the
// buttons' two rows (three buttons, then four from the first three-pile round on).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Phase2Support.h"
#include "game/app/Globals.h"

namespace {

using engine::Vec2;

void expectAt(const engine::Node* node, Vec2 at, const std::string& name) {
    ASSERT_NE(node, nullptr) << name;
    EXPECT_FLOAT_EQ(node->getPositionX(), at.x) << name << " x";
    EXPECT_FLOAT_EQ(node->getPositionY(), at.y) << name << " y";
}

TEST(Phase2Layout, PilesAndButtonsStandAtTheirPlaces) {
    p2test::Visit visit(p2test::phaseOptions(3));
    ASSERT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    Phase_2* p = visit.phase();
    const Vec2 front[10] = {{321, 441}, {365, 438}, {309, 422}, {337, 466}, {363, 422},
                            {726, 433}, {760, 415}, {704, 414}, {714, 393}, {737, 437}};
    for (int i = 0; i < 10; ++i)
        expectAt(p->frontBlocks[i], front[i], "frontBlocks[" + std::to_string(i) + "]");
    const Vec2 middle[8] = {{492, 446}, {530, 443}, {496, 433}, {530, 429},
                            {499, 468}, {548, 462}, {567, 426}, {586, 460}};
    for (int i = 0; i < 8; ++i)
        expectAt(p->middleBlocks[i], middle[i], "middleBlocks[" + std::to_string(i) + "]");
    const float firstRow[4] = {345, 534, 728, 761};
    for (int i = 0; i < 4; ++i)
        expectAt(p->answerButtons[i], {firstRow[i], 122}, "answerButtons[" + std::to_string(i) + "] first");

    // Stored progress 3: the second round has three piles and four buttons in the wider row.
    visit.playRightRound();
    visit.sim.wait(4.1);
    ASSERT_GT(p->middleCount, 0);
    const float fourRow[4] = {232, 407, 587, 761};
    for (int i = 0; i < 4; ++i)
        expectAt(p->answerButtons[i], {fourRow[i], 122}, "answerButtons[" + std::to_string(i) + "] four");
    for (int i = 0; i < 10; ++i)
        expectAt(p->frontBlocks[i], front[i], "frontBlocks[" + std::to_string(i) + "] next round");
}

} // namespace

namespace {

// From stored progress 3 every round after the first has three piles; three first-try rounds
// in a row store the next step, 2.2 s after the third right tap.
TEST(Phase2ThreePiles, TheThirdFirstTryRoundStoresTheNextStep) {
    p2test::Visit visit(p2test::phaseOptions(3));
    ASSERT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    double third = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(round == 0 || visit.phase()->middleCount > 0) << "three piles after the first round";
        third = visit.playRightRound();
        visit.sim.wait(round == 0 ? 4.1 : 2.6);
    }
    visit.sim.wait(3);
    std::vector<std::pair<double, int>> steps;
    for (const nlohmann::json& e : visit.sim.events("store.set"))
        if (e["key"] == DoneValOfPhase2)
            steps.emplace_back(e["t"].get<double>() - third, e["value"].get<int>());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].second, 4);
    EXPECT_NEAR(steps[0].first, 2.2, 1.0 / 60 + 1e-6);
}

// The middle pile of a three-pile round: its tap speaks its count (a 2.5 s sound action) with a
// click, and its stack is built 0.5 s later, not before.
TEST(Phase2ThreePiles, TheMiddlePilesTapSpeaksAndStacksHalfASecondLater) {
    p2test::Visit visit(p2test::phaseOptions(3));
    ASSERT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    visit.playRightRound();
    visit.sim.wait(4.1);
    Phase_2* p = visit.phase();
    ASSERT_GT(p->middleCount, 0);
    ASSERT_TRUE(
        visit.waitUntil([&] { return p->isTouchEnabled() && p->middleBlocks[0]->getScale() > 0.6f; }, 12));
    size_t from = visit.sim.trace().size();
    ASSERT_TRUE(visit.sim.tapNode("middleBlocks[0]"));
    std::vector<std::string> sounds;
    for (size_t i = from; i < visit.sim.trace().size(); ++i)
        if (visit.sim.trace()[i]["ev"] == "sfx.play") sounds.push_back(visit.sim.trace()[i]["file"]);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_" + std::to_string(p->middleCount) + ".mp3",
                                                "tap button.mp3"}));
    EXPECT_TRUE(p->middleTapped);
    visit.sim.wait(0.4);
    EXPECT_FALSE(p->middleStacked) << "not before half a second";
    visit.sim.wait(0.15);
    EXPECT_TRUE(p->middleStacked);
}

} // namespace

namespace {

// The boards come up with the children thinking: the boy looks down, the girl "Think"s.
// After the right tap the total flies, shown, in a straight line to the frame on the wall.
TEST(Phase2Answers, TheBoardsMakeTheGirlThinkAndTheTotalFliesToTheFrame) {
    p2test::Visit visit;
    ASSERT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    // The left pile first, the right one once the children have looked at the left stack for
    // its 2 s: the last stack brings the boards with the thinking looks.
    ASSERT_TRUE(visit.waitUntil(
        [&] { return visit.phase()->isTouchEnabled() && visit.phase()->frontBlocks[0]->getScale() > 0.6f; },
        12));
    ASSERT_TRUE(visit.sim.tapNode("frontBlocks[0]"));
    visit.sim.wait(3.2);
    size_t from = visit.sim.trace().size();
    ASSERT_TRUE(visit.sim.tapNode("frontBlocks[5]"));
    ASSERT_TRUE(visit.waitUntil([&] { return visit.boardsUp(); }, 8));
    std::vector<std::string> looks;
    for (size_t i = from; i < visit.sim.trace().size(); ++i) {
        const nlohmann::json& e = visit.sim.trace()[i];
        if (e["ev"] == "anim" && e["op"] == "set" && e["node"] != "dog")
            looks.push_back(e["node"].get<std::string>() + " " + e["name"].get<std::string>());
    }
    EXPECT_NE(std::find(looks.begin(), looks.end(), "girl Think"), looks.end());
    EXPECT_NE(std::find(looks.begin(), looks.end(), "boy Down_Eb"), looks.end());

    Phase_2* p = visit.phase();
    const int right = visit.rightButton();
    const engine::Vec2 start = p->answerButtons[right]->getPosition(), frame(433, 638);
    visit.tapButton(right);
    visit.sim.wait(0.7);
    ASSERT_NE(visit.sim.findNode("flyingNumber"), nullptr);
    EXPECT_FALSE(visit.sim.findNode("flyingNumber")->isVisible()) << "hidden for 0.8 s";
    visit.sim.wait(0.6); // half-way
    engine::Node* flying = visit.sim.findNode("flyingNumber");
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->isVisible());
    const engine::Vec2 way = frame - start, gone = flying->getPosition() - start;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    EXPECT_NEAR((way.x * gone.y - way.y * gone.x) / length, 0, 2) << "off the line to the frame";
    EXPECT_NEAR((way.x * gone.x + way.y * gone.y) / (length * length), 0.5, 0.1) << "half-way";
}

} // namespace
