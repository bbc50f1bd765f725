// Where Phase 2 puts its piles and answer buttons: the front piles, the middle pile and the
// buttons' two rows (three buttons, then four from the first three-pile round on).
#include <gtest/gtest.h>

#include <string>

#include "Phase2Support.h"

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
