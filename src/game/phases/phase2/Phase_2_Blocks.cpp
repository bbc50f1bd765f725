// SPDX-License-Identifier: Apache-2.0
// Phase 2's puzzle: the block sprites, the score frame and the answer buttons; drawing a round
// of two or three piles; and tidying a tapped pile into its stack.
#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"
#include "game/phases/phase2/Phase_2.h"

using namespace engine;

namespace {

constexpr int kLeftBlocks = 5;   // frontBlocks 0..4
constexpr int kFrontBlocks = 10; // the right pile is 5..9
constexpr int kMiddleBlocks = 8;
constexpr int kStackBlocks = 18; // 0..4 left, 5..9 right, 10..17 middle

// The front piles before the design offsets (designX(80) to the left pile, designX(-60),
// designY(21) to the right one).
constexpr Vec2 kLeftPile[5] = {{241, 441}, {285, 438}, {229, 422}, {257, 466}, {283, 422}};
// The right pile is nudged left and up from these points: frontPosition subtracts designX(60) from
// x and adds designY(21) to y.
constexpr Vec2 kRightPile[5] = {{786, 412}, {820, 394}, {764, 393}, {774, 372}, {797, 416}};
constexpr Vec2 kMiddlePile[8] = {{492, 446}, {530, 443}, {496, 433}, {530, 429},
                                 {499, 468}, {548, 462}, {567, 426}, {586, 460}};

// Stack positions by size: a larger stack is laid out afresh, not a smaller one plus a block.
constexpr Vec2 kLeftStacks[5][5] = {
    {{429, 321}},
    {{404, 322}, {458, 316}},
    {{303, 335}, {352, 331}, {402, 328}},
    {{362, 329}, {414, 324}, {363, 375}, {415, 370}},
    {{339, 336}, {390, 330}, {437, 325}, {392, 380}, {394, 424}},
};
// Row n - 1 holds the stack of n blocks, so a right pile of 3 reads row 2, entries 0..2. The
// unfilled tail of a row is zero and is not read, since the loops stop at the count.
constexpr Vec2 kRightStacks[5][5] = {
    {{566, 303}},
    {{545, 303}, {546, 346}},
    {{544, 315}, {597, 311}, {572, 361}},
    {{582, 318}, {636, 313}, {585, 366}, {638, 360}},
    {{582, 318}, {636, 313}, {585, 366}, {638, 360}, {615, 411}},
};
constexpr Vec2 kMiddleStackOfOne = {508, 379};
// Middle stacks of 2 to 8 share this table and use its first middleCount entries: the two bottom
// blocks, then the left column upwards, then the right. Five blocks make a left column of four and
// one block on the right.
constexpr Vec2 kMiddleStack[8] = {{474, 388}, {525, 384}, {474, 435}, {473, 482},
                                  {474, 528}, {525, 429}, {525, 475}, {525, 523}};

constexpr float kButtonY = 122;
constexpr float kThreeButtonsX[4] = {345, 534, 728, 761};
constexpr float kFourButtonsX[4] = {232, 407, 587, 761};

Vec2 design(const Vec2& p) {
    return Vec2(designX(p.x), designY(p.y));
}

// The offsets are cut to whole units before they are added. If the layout mapped design units one
// to one, block 5 would land at (786 - 60, 412 + 21) = (726, 433).
Vec2 frontPosition(int i) {
    const int dxL = static_cast<int>(designX(80));
    const int dxR = static_cast<int>(designX(60));
    const int dyR = static_cast<int>(designY(21));
    if (i < kLeftBlocks) return Vec2(designX(kLeftPile[i].x) + dxL, designY(kLeftPile[i].y));
    const Vec2& r = kRightPile[i - kLeftBlocks];
    return Vec2(designX(r.x) - dxR, designY(r.y) + dyR);
}

void placeButtons(std::array<Sprite*, 4>& buttons, const float (&xs)[4]) {
    for (int i = 0; i < 4; ++i)
        buttons[i]->setPosition(designX(xs[i]), designY(kButtonY));
}

} // namespace

// Fills out[0..n-1] with 1..n in random order by a Fisher-Yates shuffle; out must have room for n
// ints, and a null out or n below 1 changes nothing. With n = 3 and draws 0, 0, 0 the list goes 0
// 1 2, 2 1 0, 1 2 0, and out receives 2, 3, 1.
void Phase_2::GenerateRandomUniqueValueS(int n, int* out) {
    if (n <= 0 || !out) return;
    std::vector<int> list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        list[i] = i;
    for (int k = n; k >= 1; --k) {
        const int j = randomIndex(k);
        std::swap(list[k - 1], list[j]);
    }
    for (int i = 0; i < n; ++i)
        out[i] = list[i] + 1;
}

// Waits 0.5 s, then grows the block for 0.7 s to 0.7 of the design scale. The caller sets the
// scale to 0 first, since ScaleTo starts from whatever scale the block has.
void Phase_2::growIn(Sprite* block) {
    block->runAction(Sequence::create(
        DelayTime::create(0.5f),
        EaseElasticOut::create(ScaleTo::create(0.7f, designScaleX() * 0.7f, designScaleY() * 0.7f), 0.3f)));
}

// The left pile takes blockPictures[0], the right one [1], and threePileDraw uses [2] for the
// middle. The array holds a permutation of 1..5, so the piles of a round differ in picture. Stack
// block i gets the texture of front block i, so a pile looks the same once stacked.
void Phase_2::setBlockPictures() {
    for (int i = 0; i < kFrontBlocks; ++i) {
        const std::string picture =
            game::fileName("Ph2_Block-%d.png", blockPictures[i < kLeftBlocks ? 0 : 1]);
        frontBlocks[i]->setTexture(picture);
        stackBlocks[i]->setTexture(picture);
    }
}

void Phase_2::placeFrontBlocks() {
    for (int i = 0; i < kFrontBlocks; ++i)
        frontBlocks[i]->setPosition(frontPosition(i));
}

void Phase_2::buildBlocks() {
    const float sx = designScaleX(), sy = designScaleY();
    const Vec2 centre(My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f);

    for (int i = 0; i < kStackBlocks; ++i) {
        stackBlocks[i] = Sprite::create("Ph2_Block-1.png");
        ZB_NAME_AT(stackBlocks, i);
        stackBlocks[i]->setPosition(centre.x - 400, centre.y);
        stackBlocks[i]->setScale(sx, sy);
        // The side stacks lie above the middle stack, which shares z 1 with the front and middle
        // piles.
        addChild(stackBlocks[i], i < kFrontBlocks ? 3 : 1);
        stackBlocks[i]->setVisible(false);
    }

    scoreFrame = Sprite::create("Scoore-Frame_Wall.png");
    ZB_NAME(scoreFrame);
    scoreFrame->setPosition(designX(440), designY(750));
    scoreFrame->setScale(sx, sy);
    scoreFrame->setAnchorPoint(Vec2(0.5f, 1));
    addChild(scoreFrame, 0);
    scoreNumber = Sprite::create("Number_8.png");
    ZB_NAME(scoreNumber);
    scoreNumber->setOpacity(0);
    const Size frame = scoreFrame->getContentSize();
    scoreNumber->setPosition(frame.width * 0.5f, frame.height / 2.3f);
    scoreFrame->addChild(scoreNumber);

    for (int i = 0; i < 4; ++i) {
        answerButtons[i] = Sprite::create("Number_Button.png");
        ZB_NAME_AT(answerButtons, i);
        answerButtons[i]->setScale(0);
        answerButtons[i]->setTag(0); // not in play until the boards come up
        addChild(answerButtons[i], 3);
        answerDigits[i] = Sprite::create("Number_8.png");
        ZB_NAME_AT(answerDigits, i);
        const Size b = answerButtons[i]->getContentSize();
        answerDigits[i]->setPosition(b.width * 0.5f, b.height * 0.5f);
        answerButtons[i]->addChild(answerDigits[i]);
    }
    placeButtons(answerButtons, kThreeButtonsX);

    GenerateRandomUniqueValueS(5, blockPictures.data());

    for (int i = 0; i < kMiddleBlocks; ++i) {
        middleBlocks[i] = Sprite::create("Ph2_Block-1.png");
        ZB_NAME_AT(middleBlocks, i);
        middleBlocks[i]->setScale(0, 0);
        addChild(middleBlocks[i], 1);
        middleBlocks[i]->setPosition(design(kMiddlePile[i]));
    }

    for (int i = 0; i < kFrontBlocks; ++i) {
        frontBlocks[i] = Sprite::create("Ph2_Block-1.png");
        ZB_NAME_AT(frontBlocks, i);
        frontBlocks[i]->setPosition(centre);
        frontBlocks[i]->setScale(0);
        addChild(frontBlocks[i], 1);
        // growIn is over after 1.2 s; the pulse below waits 1.3 s so that two scale actions don't
        // pull on the same block. Its 800 repeats of 0.6 s last 480 s.
        growIn(frontBlocks[i]);
        // The first round's blocks keep pulsing until their pile is tapped.
        frontBlocks[i]->runAction(
            Sequence::create(DelayTime::create(1.3f),
                             Repeat::create(Sequence::create(ScaleTo::create(0.3f, 0.8f * sx, 0.8f * sy),
                                                             ScaleTo::create(0.3f, 0.7f * sx, 0.7f * sy)),
                                            800)));
    }
    setBlockPictures();
    placeFrontBlocks();

    twoPileDraw();
}

// Starts the next round on the existing sprites. The draw comes last because it hides blocks and
// writes the counts, which the reset sets to zero and the grow-in loop expects to leave alone.
void Phase_2::restartLevel() {
    engine::log("difficulty=%d", difficulty);
    noMistake = true;
    countWithMe->newRound();
    leftTapped = rightTapped = leftStacked = rightStacked = middleTapped = middleStacked = false;
    // middleCount has to be cleared here: twoPileDraw does not write it, and isThreePileRound()
    // would otherwise take a two-pile round that follows a three-pile one for another round with
    // four buttons.
    leftCount = rightCount = middleCount = blockTotal = 0;
    if (game::childStore().getIntegerForKey(DoneValOfPhase2) > 2) difficulty = 2;

    girlRequest = 2;
    girl_Happy_Animation();
    boyRequest = 2;
    Happy_Animation();

    GenerateRandomUniqueValueS(5, blockPictures.data());
    for (Sprite* block : frontBlocks) {
        // The taps' fly-off has long finished; nothing of the last round may fight the grow-in.
        block->stopAllActions();
        block->setScale(0, 0);
        // twoPileDraw counts a block as shown unless its own coin hides it, so a block still
        // hidden from the last round would be counted without being seen.
        block->setVisible(true);
        block->setOpacity(255);
        growIn(block);
    }
    setBlockPictures();
    placeFrontBlocks();

    // Easier rounds are two-pile rounds; the difficulty itself stays.
    if (difficulty != 2 || game::EasierRounds::active()) {
        twoPileDraw();
        clearBoardsAndStacks();
    } else {
        threePileDraw();
    }
}

// Hides each front block on the toss of a coin and derives the counts from what is left, 1..5 a
// side. Hiding 2 on the left and 4 on the right gives 3 + 1 = 4. All ten blocks must be visible on
// entry.
void Phase_2::twoPileDraw() {
    int hiddenLeft = 0, hiddenRight = 0;
    for (int i = 0; i < kFrontBlocks; ++i) {
        if (randomIndex(2) == 1) {
            frontBlocks[i]->setVisible(false);
            (i < kLeftBlocks ? hiddenLeft : hiddenRight) += 1;
        }
    }
    // Tested first, so it also covers the case where both sides came out empty.
    if (hiddenLeft == kLeftBlocks) {
        // Nothing on the left: one block on each side.
        for (Sprite* block : frontBlocks)
            block->setVisible(false);
        frontBlocks[randomIndex(5)]->setVisible(true);
        frontBlocks[kLeftBlocks + randomIndex(5)]->setVisible(true);
        hiddenLeft = hiddenRight = 4;
    } else if (hiddenRight == kFrontBlocks - kLeftBlocks) {
        // Nothing on the right: all ten.
        for (Sprite* block : frontBlocks)
            block->setVisible(true);
        hiddenLeft = hiddenRight = 0;
    }
    leftCount = kLeftBlocks - hiddenLeft;
    rightCount = kLeftBlocks - hiddenRight;
    blockTotal = leftCount + rightCount;
    engine::log("LeftSideBlk=%d,RightSideBlk=%d,NoOfblockVisible=%d", leftCount, rightCount, blockTotal);
}

void Phase_2::clearBoardsAndStacks() {
    scoreNumber->setOpacity(0);
    for (Sprite* button : answerButtons) {
        button->stopAllActions();
        button->setRotation(0);
    }
    for (Sprite* block : stackBlocks)
        block->setVisible(false);
}

// Draws 1..5 left, 1..5 right and 1..8 middle blocks, trimmed to a total of 3 to 10. All eight
// middle blocks are made to grow first; those beyond the count are hidden afterwards.
void Phase_2::threePileDraw() {
    placeButtons(answerButtons, kFourButtonsX);
    const std::string picture = game::fileName("Ph2_Block-%d.png", blockPictures[2]);
    for (int i = 0; i < kMiddleBlocks; ++i) {
        Sprite* block = middleBlocks[i];
        block->stopAllActions();
        block->setPosition(design(kMiddlePile[i]));
        block->setScale(0, 0);
        block->setVisible(true);
        block->setOpacity(255);
        growIn(block);
        block->setTexture(picture);
        stackBlocks[kFrontBlocks + i]->setTexture(picture);
    }

    int a = randomIndex(5) + 1;
    int b = randomIndex(5) + 1;
    int c = static_cast<int>(engine::random() & 7u) + 1;
    engine::log("Actual=>no1=%d+no2=%d+no3=%d=%d", a, b, c, a + b + c);
    // Two piles of 4 or 5 lose one block on the right, which leaves the middle pile room under the
    // limit of 10. Draws of 5, 5 and 6 become 5, 4 and 6; their total of 15 is too high, so c is
    // redrawn as randomIndex(1) + 1 = 1 and the total is 10.
    if (a > 3 && b > 3) b -= 1;
    // a + b is at most 9 here, so the redraw always has at least one value.
    if (a + b + c > 10) c = randomIndex(10 - a - b) + 1;
    engine::log("no1=%d+no2=%d+no3=%d=%d", a, b, c, a + b + c);

    for (int i = 0; i < kLeftBlocks; ++i) {
        frontBlocks[i]->setVisible(i < a);
        frontBlocks[kLeftBlocks + i]->setVisible(i < b);
    }
    for (int i = 0; i < kMiddleBlocks; ++i)
        middleBlocks[i]->setVisible(i < c);

    engine::log("gruop1=%d,group2=%d,group3=%d=>Total:%d", a, b, c, a + b + c);
    // The stacking methods, countSteps() and isThreePileRound() work from these counts, not from
    // the sprites, so they must match the visibility set above.
    leftCount = a;
    rightCount = b;
    middleCount = c;
    blockTotal = a + b + c;
    clearBoardsAndStacks();
}

bool Phase_2::isThreePileRound() const {
    // A round drawn with a middle pile; difficulty alone may already say 2 in the last two-pile
    // round, between its right answer and the next draw.
    return difficulty == 2 && middleCount > 0;
}

bool Phase_2::allStacksBuilt() const {
    return leftStacked && rightStacked && (!isThreePileRound() || middleStacked);
}

int Phase_2::buttonsInPlay() const {
    return isThreePileRound() ? 4 : 3;
}

// Builds the left stack once, after leftTapped has been set. The look down at the blocks and its
// two-second timer are outside that guard and run on each call.
void Phase_2::arngFrontBlocks_L() {
    if (!leftStacked && leftTapped) {
        leftStacked = true;
        if (leftCount >= 1 && leftCount <= 5)
            for (int i = 0; i < leftCount; ++i) {
                stackBlocks[i]->setPosition(design(kLeftStacks[leftCount - 1][i]));
                stackBlocks[i]->setVisible(true);
            }
    }
    // All three look down at the blocks.
    boyRequest = girlRequest = dogRequest = 3;
    Idal_Lookat();
    girl_Idal_Lookat();
    dog_Idal_Lookat();
    leftLookActive = true;
    scheduleOnce([this](float) { setLeftsideClk(); }, 2.0f, "setLeftsideClk");
    // When the left pile is the last to be stacked, the boards wait out the two-second look; the
    // right and middle piles bring them up at once.
    if (allStacksBuilt()) scheduleOnce([this](float) { NumberBoardsdisplay(); }, 2.0f, "NumberBoardsdisplay");
}

// Here the check for the last stack sits inside the guard, so a repeated call can't bring the
// boards up again.
void Phase_2::arngFrontBlocks_R() {
    if (!rightStacked && rightTapped) {
        rightStacked = true;
        if (rightCount >= 1 && rightCount <= 5)
            for (int i = 0; i < rightCount; ++i) {
                Sprite* block = stackBlocks[kLeftBlocks + i];
                block->setPosition(design(kRightStacks[rightCount - 1][i]));
                block->setVisible(true);
            }
        if (allStacksBuilt()) NumberBoardsdisplay();
    }
}

void Phase_2::arngFrontBlocks_M() {
    if (!middleStacked && middleTapped) {
        middleStacked = true;
        for (int i = 0; i < middleCount && i < kMiddleBlocks; ++i) {
            Sprite* block = stackBlocks[kFrontBlocks + i];
            block->setPosition(design(middleCount == 1 ? kMiddleStackOfOne : kMiddleStack[i]));
            block->setVisible(true);
        }
        if (allStacksBuilt()) NumberBoardsdisplay();
    }
}

void Phase_2::setLeftsideClk() {
    leftLookActive = false;
}

// Numbers the stacked blocks as they stand on the screen, left, middle, right, although the right
// pile's sprites come before the middle's in stackBlocks. Counts of 3, 2 and 4 give 1..3 to
// sprites 0..2, 4 and 5 to sprites 10 and 11, and 6..9 to sprites 5..8.
std::vector<CountWithMe::Step> Phase_2::countSteps() const {
    std::vector<CountWithMe::Step> steps;
    auto pile = [&steps, this](int first, int count) {
        for (int i = 0; i < count; ++i)
            steps.push_back({stackBlocks[first + i], static_cast<int>(steps.size()) + 1});
    };
    pile(0, leftCount);
    if (isThreePileRound()) pile(kFrontBlocks, std::min(middleCount, kMiddleBlocks));
    pile(kLeftBlocks, rightCount);
    return steps;
}
