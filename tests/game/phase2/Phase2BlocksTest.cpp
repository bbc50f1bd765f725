// SPDX-License-Identifier: Apache-2.0
// Phase 2's puzzle: the shuffle, the two-pile and three-pile draws with their corrections, the
// stacks and which stack brings up the answer boards.
#include "Phase2Support.h"

#include "engine/base/Random.h"

namespace {

using namespace p2test;

// Scripted draws of 0. A restart takes five draws to shuffle the block pictures before it draws
// the piles, so the tests put zeros(5) in front of a case's own numbers; without them the shuffle
// would use up the first hide bits.
std::vector<uint32_t> zeros(int n) {
    return std::vector<uint32_t>(static_cast<size_t>(n), 0u);
}
std::vector<uint32_t> concat(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Draws of zero do not leave 1 to 5 in order: each value moves one place forward and 1 ends last.
// The draw tests below rely on this for pictures 2, 3 and 4 of the left, right and middle piles.
TEST(Phase2Blocks, ShuffleWithAllDrawsZero) {
    Visit v;
    int out[5] = {};
    v.sim.rand(zeros(5));
    v.phase()->GenerateRandomUniqueValueS(5, out);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{2, 3, 4, 5, 1}));
}

// The first five bits belong to the left pile, the next five to the right, and a 1 hides the
// block. In the plain draw 1,0,1,0,0 shows blocks 1, 3 and 4, and 0,0,1,1,1 shows 5 and 6. When
// the left side is all hidden, the right side's own bits are dropped too: picks 2 and 3 show
// blocks 2 and 5 + 3 = 8.
TEST(Phase2Blocks, TwoPileDrawAndItsFallBacks) {
    struct Case {
        const char* what;
        std::vector<uint32_t> draws; // ten hide bits, then the fall-back's picks
        int left, right;
        std::vector<int> shown; // front blocks left visible
    } cases[] = {
        {"left all hidden: one block a side", {1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 2, 3}, 1, 1, {2, 8}},
        {"right all hidden: all ten", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 5, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"plain draw", {1, 0, 1, 0, 0, 0, 0, 1, 1, 1}, 3, 2, {1, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Visit v;
        Phase_2* p = v.phase();
        v.sim.rand(concat(zeros(5), c.draws)); // the block pictures' shuffle first
        p->restartLevel();
        EXPECT_EQ(p->leftCount, c.left) << c.what;
        EXPECT_EQ(p->rightCount, c.right) << c.what;
        EXPECT_EQ(p->blockTotal, c.left + c.right) << c.what;
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (p->frontBlocks[i]->isVisible()) shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(v.logs().back().second, "LeftSideBlk=" + std::to_string(c.left) +
                                              ",RightSideBlk=" + std::to_string(c.right) +
                                              ",NoOfblockVisible=" + std::to_string(c.left + c.right))
            << c.what;
        EXPECT_EQ(p->middleCount, 0) << c.what;
        // Pictures 2 and 3 from the shuffle of zeros, the stacks taking their pile's picture.
        EXPECT_EQ(p->frontBlocks[0]->getImageFile(), "Ph2_Block-2.png");
        EXPECT_EQ(p->frontBlocks[9]->getImageFile(), "Ph2_Block-3.png");
        EXPECT_EQ(p->stackBlocks[9]->getImageFile(), "Ph2_Block-3.png");
    }
}

// Each pile is its draw plus one. 5,5,8 loses one from b, and c is redrawn from 1 to 10 - 9 = 1.
// 4,4,3 becomes 4,3,3, which is 10, so its fourth draw is not needed. Equal piles alone do not
// lower b: 3,3,8 keeps both, and c comes from 1 to 10 - 6 = 4. 0xFFFFFFF9 ends in the bits 001, so
// c is 2.
TEST(Phase2Blocks, ThreePileDrawAndItsCorrections) {
    struct Case {
        const char* what;
        std::vector<uint32_t> draws; // a - 1, b - 1, raw c, then c's redraw
        int a, b, c;
        const char* actual;
    } cases[] = {
        {"5,5,8: b one less, c redrawn from 1..1", {4, 4, 7, 0}, 5, 4, 1, "Actual=>no1=5+no2=5+no3=8=18"},
        {"4,4,3: b one less, the sum is 10 and c stays",
         {3, 3, 2, 3},
         4,
         3,
         3,
         "Actual=>no1=4+no2=4+no3=3=11"},
        {"3,3,8: c redrawn from 1..4 (lowest)", {2, 2, 7, 0}, 3, 3, 1, "Actual=>no1=3+no2=3+no3=8=14"},
        {"3,3,8: c redrawn from 1..4 (highest)", {2, 2, 7, 3}, 3, 3, 4, "Actual=>no1=3+no2=3+no3=8=14"},
        {"raw c uses the low three bits", {0, 1, 0xFFFFFFF9u}, 1, 2, 2, "Actual=>no1=1+no2=2+no3=2=5"},
    };
    for (const Case& c : cases) {
        Visit v;
        Phase_2* p = v.phase();
        // A visit with stored progress 0 starts at difficulty 0, which draws two piles, so the
        // value has to be set before restartLevel.
        p->difficulty = 2;
        v.sim.rand(concat(zeros(5), c.draws));
        p->restartLevel();
        EXPECT_EQ(p->leftCount, c.a) << c.what;
        EXPECT_EQ(p->rightCount, c.b) << c.what;
        EXPECT_EQ(p->middleCount, c.c) << c.what;
        EXPECT_EQ(p->blockTotal, c.a + c.b + c.c) << c.what;
        // A three-pile round fills each pile from its first block without gaps, unlike the hide
        // bits: with 5 and 4 only frontBlocks[9] stays hidden.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p->frontBlocks[i]->isVisible(), i < c.a) << c.what << " left " << i;
            EXPECT_EQ(p->frontBlocks[5 + i]->isVisible(), i < c.b) << c.what << " right " << i;
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p->middleBlocks[i]->isVisible(), i < c.c) << c.what << " middle " << i;
        EXPECT_EQ(p->middleBlocks[0]->getImageFile(), "Ph2_Block-4.png") << "picture blockPictures[2]";
        auto logs = v.logs();
        // The lines are found by their distance from the end, the raw draw third from last and the
        // corrected one after it; on a shorter log the unsigned index would wrap.
        ASSERT_GE(logs.size(), 3u);
        const std::string sum = std::to_string(c.a) + "+no2=" + std::to_string(c.b) +
                                "+no3=" + std::to_string(c.c) + "=" + std::to_string(c.a + c.b + c.c);
        EXPECT_EQ(logs[logs.size() - 3].second, c.actual) << c.what;
        EXPECT_EQ(logs[logs.size() - 2].second, "no1=" + sum) << c.what;
        // The four buttons stand at their three-pile places.
        const float xs[4] = {232, 407, 587, 761};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p->answerButtons[i]->getPosition(), engine::Vec2(xs[i], 122)) << i;
    }
}

TEST(Phase2Blocks, StacksTakeTheLayoutOfTheirSize) {
    Visit v;
    Phase_2* p = v.phase();
    // Flag and count are set by hand, so the layout runs without a tap or its delay. stackBlocks
    // holds the left stack from 0, the right from 5 and the middle from 10.
    p->rightTapped = true;
    p->rightCount = 5;
    p->arngFrontBlocks_R();
    const engine::Vec2 five[5] = {{582, 318}, {636, 313}, {585, 366}, {638, 360}, {615, 411}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(p->stackBlocks[5 + i]->isVisible());
        EXPECT_EQ(p->stackBlocks[5 + i]->getPosition(), five[i]) << i;
    }
    // A stack stands once: a second call changes nothing.
    p->rightCount = 1;
    p->arngFrontBlocks_R();
    EXPECT_EQ(p->stackBlocks[5]->getPosition(), five[0]);

    p->leftTapped = true;
    p->leftCount = 3;
    p->arngFrontBlocks_L();
    EXPECT_EQ(p->stackBlocks[0]->getPosition(), engine::Vec2(303, 335));
    EXPECT_EQ(p->stackBlocks[2]->getPosition(), engine::Vec2(402, 328));
    EXPECT_FALSE(p->stackBlocks[3]->isVisible());

    p->middleTapped = true;
    p->middleCount = 1;
    p->arngFrontBlocks_M();
    EXPECT_EQ(p->stackBlocks[10]->getPosition(), engine::Vec2(508, 379));
}

TEST(Phase2Blocks, TheLastStackBringsUpTheBoards) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        double boardsAfterSecondTap;
    } cases[] = {
        {"right pile last: boards at once", "frontBlocks[0]", "frontBlocks[5]", 1.0},
        {"left pile last: boards 2 s after its stack", "frontBlocks[5]", "frontBlocks[0]", 3.0},
    };
    for (const Case& c : cases) {
        Visit v;
        v.sim.wait(kPlayable);
        v.sim.tapNode(c.first);
        // A stack stands 1 s after its pile's tap, so the second tap comes before the first stack.
        // Times count from the second tap: 1 + 0 s with the right pile last, 1 + 2 s with the
        // left.
        v.sim.wait(0.5);
        const double t = v.sim.time();
        v.sim.tapNode(c.second);
        v.sim.wait(4);
        std::vector<double> boards = v.logTimes("No_Total_VisibleBlk=", true);
        ASSERT_EQ(boards.size(), 1u) << c.what;
        EXPECT_NEAR(boards[0] - t, c.boardsAfterSecondTap, 0.05) << c.what;
        Phase_2* p = v.phase();
        int leftShown = 0, rightShown = 0;
        for (int i = 0; i < 5; ++i) {
            leftShown += p->stackBlocks[i]->isVisible();
            rightShown += p->stackBlocks[5 + i]->isVisible();
        }
        EXPECT_EQ(leftShown, p->leftCount) << c.what;
        EXPECT_EQ(rightShown, p->rightCount) << c.what;
    }
}

TEST(Phase2Blocks, StoredProgressAboveTwoGivesThreePilesFromTheSecondRound) {
    Visit v(phaseOptions(3));
    Phase_2* p = v.phase();
    // The opening round has two piles and three buttons even with 3 stored.
    EXPECT_EQ(p->difficulty, 0);
    EXPECT_EQ(p->middleCount, 0);
    EXPECT_EQ(p->answerButtons[0]->getPosition(), engine::Vec2(345, 122));
    v.sim.wait(kPlayable);
    v.playRightRound();
    EXPECT_EQ(p->middleCount, 0) << "the round stays a two-pile round until the next draw";
    v.sim.wait(4.1);
    EXPECT_EQ(p->difficulty, 2);
    EXPECT_GT(p->middleCount, 0);
    EXPECT_EQ(p->answerButtons[0]->getPosition(), engine::Vec2(232, 122));
    // The three-pile round plays through with four buttons.
    const double t = v.playRightRound();
    EXPECT_EQ(v.logTimes("Currect!").size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->answerButtons[i]->getTag(), 0);
    v.sim.wait(2.6);
    // A round logs the difficulty it was drawn with before it reads the stored progress.
    std::vector<double> rounds = v.logTimes("difficulty=", true);
    // Each round drawn after an answer adds one line and the opening draw adds none, so rounds[1]
    // belongs to the second right tap.
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_NEAR(rounds[1] - t, 2.5, 0.05) << "three-pile rounds follow 2.5 s after the right tap";
}

} // namespace
