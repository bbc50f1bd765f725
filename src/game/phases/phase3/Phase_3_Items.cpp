// SPDX-License-Identifier: Apache-2.0
// Phase 3's rug: the four kinds of things with their shadows, the five arrangements that decide
// which of them lie on the rug, the sum line's two- and three-term layouts, and the start of a
// new round.
#include "game/phases/phase3/Phase_3.h"

#include "audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "game/app/EasierRounds.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"

namespace {

using engine::Vec2;

/// A design point; `off` marks a thing that stands off screen (on the rug: one that does not
/// lie there in that arrangement).
struct Spot {
    float x, y;
    bool off;
};
constexpr Spot o{0, 0, true};
constexpr Spot p(float x, float y) {
    return {x, y, false};
}

/// Where each thing lies, by tag, for arrangements 1a, 1b, 1c (variant 1) and variants 2, 3.
struct Placement {
    int tag;
    Spot spots[5];
};

// clang-format off
constexpr Placement kPlacements[] = {
    {1,   {p(237, 316), p(237, 316), p(437, 316), p(237, 316), p(750, 316)}},
    {2,   {p(212, 271), p(212, 271), p(412, 271), p(212, 271), p(800, 271)}},
    {3,   {p(293, 283), p(293, 283), p(493, 283), p(293, 283), p(704, 272)}},
    {4,   {p(542, 268), p(542, 298), p(192, 298), p(783, 308), p(505, 222)}},
    {5,   {p(586, 264), p(586, 294), p(236, 294), p(492, 220), p(229, 262)}},
    {101, {o,           o,           p(799, 252), p(715, 216), p(463, 310)}},
    {102, {o,           o,           p(739, 263), p(709, 263), p(519, 310)}},
    {103, {o,           p(799, 252), o,           p(769, 252), p(570, 300)}},
    {104, {p(737, 368), p(737, 368), p(737, 368), p(737, 368), p(720, 368)}},
    {105, {p(683, 376), p(683, 376), p(683, 376), p(683, 376), p(670, 376)}},
    {106, {p(711, 404), p(711, 404), p(711, 404), p(711, 404), p(698, 404)}},
    {107, {p(420, 226), o,           o,           p(391, 226), p(391, 226)}},
    {108, {p(360, 224), o,           o,           p(331, 224), p(331, 224)}},
    {109, {p(387, 254), o,           o,           p(358, 254), p(358, 254)}},
    {110, {p(413, 206), o,           o,           p(384, 206), p(384, 206)}},
    {13,  {p(560, 392), p(560, 392), p(560, 392), p(560, 392), p(294, 360)}},
    {14,  {p(540, 396), p(540, 396), p(540, 396), p(540, 396), p(279, 362)}},
    {15,  {p(561, 372), p(561, 372), p(561, 372), p(561, 372), p(297, 342)}},
    {16,  {o,           p(605, 217), p(605, 217), p(343, 366), p(605, 217)}},
    {17,  {p(334, 384), o,           o,           p(605, 217), p(627, 197)}},
    {18,  {p(343, 366), o,           o,           p(627, 197), p(600, 242)}},
    {19,  {o,           o,           o,           o,           p(487, 396)}},
    {20,  {o,           o,           o,           o,           p(453, 379)}},
    {21,  {o,           o,           o,           o,           p(426, 364)}},
    {22,  {o,           o,           o,           o,           p(456, 386)}},
    {51,  {o,           o,           o,           p(433, 321), o}},
    {52,  {o,           o,           o,           p(495, 326), o}},
    {53,  {o,           o,           o,           p(553, 311), o}},
    {54,  {o,           o,           o,           p(473, 290), o}},
    {55,  {o,           o,           o,           p(530, 287), o}},
    {56,  {o,           o,           o,           p(875, 314), p(184, 323)}},
    {57,  {o,           o,           o,           p(661, 314), p(587, 370)}},
    {58,  {o,           o,           o,           o,           p(825, 352)}},
    {59,  {o,           o,           o,           o,           p(875, 314)}},
};
// clang-format on

const Vec2 kOffScreen(10000, 10000);

Vec2 place(const Spot& spot) {
    return spot.off ? kOffScreen : Vec2(designX(spot.x), designY(spot.y));
}

/// Where the sum line's parts stand in a round of two or of three terms (design points). The
/// fourth score frame and the second plus sign belong to the third term; the fourth answer
/// button too (off screen in a two-term round).
struct SumLineForm {
    float frameScale;
    Spot frames[4];
    Spot plusSigns[2];
    Spot equalsSign;
    Spot buttons[4];
    Spot total;
};

// clang-format off
constexpr SumLineForm kTwoTerms{
    0.8f,
    {p(304, 744), p(520, 744), p(793, 744), p(690, 744)},
    {p(409, 655), p(592, 664)},
    p(654, 655),
    {p(345, 122), p(534, 122), p(728, 122), o},
    p(791, 656),
};
constexpr SumLineForm kThreeTerms{
    0.7f,
    {p(304, 744), p(500, 744), p(878, 744), p(690, 744)},
    {p(400, 664), p(592, 664)},
    p(781, 664),
    {p(564, 122), p(400, 122), p(233, 122), p(728, 122)},
    p(877, 666),
};
// clang-format on

} // namespace

std::array<Phase_3::ThingKind, 4> Phase_3::thingKinds() const {
    return {{{1, toyItems, 5}, {2, blockItems, 10}, {3, pencilItems, 10}, {4, ballItems, 9}}};
}

engine::Sprite* Phase_3::thingByTag(int tag) const {
    if (tag >= 1 && tag <= 5) return toyItems[tag - 1];
    if (tag >= 13 && tag <= 22) return pencilItems[tag - 13];
    if (tag >= 51 && tag <= 59) return ballItems[tag - 51];
    if (tag >= 101 && tag <= 110) return blockItems[tag - 101];
    return nullptr;
}

engine::Sprite* Phase_3::makeThing(const std::string& picture, int tag, int z,
                                   const std::string& shadowPicture, float dx, float dy, int shadowZ,
                                   const std::string& name, engine::Sprite** shadowOut,
                                   const std::string& shadowName) {
    engine::Sprite* thing = engine::Sprite::create(picture);
    thing->setName(name);
    thing->setTag(tag);
    thing->setScale(designScale());
    addChild(thing, z);

    engine::Sprite* shadow = engine::Sprite::create(shadowPicture);
    shadow->setName(shadowName);
    shadow->setScale(1);
    engine::Size size = thing->getContentSize();
    shadow->setPosition(size.width / 4 + dx, size.height / 4 + dy);
    thing->addChild(shadow, shadowZ);
    *shadowOut = shadow;
    return thing;
}

void Phase_3::create_items() {
    // Easier rounds are two-term rounds; the difficulty itself stays.
    threeTerms = difficulty > 2 && !game::EasierRounds::active();
    answerMode = threeTerms ? 2 : 0;
    layoutVariant = threeTerms ? 2 + engine::randomIndex(2) : 1;
    layOutSumLine();

    toyPicture = 1 + engine::randomIndex(2);
    for (int i = 1; i <= 5; ++i)
        toyItems[i - 1] = makeThing(game::fileName("ph3_Item%d.png", toyPicture), i, i,
                                    game::fileName("ph3_Item%d_shadow.png", toyPicture), 20, -10, 0,
                                    game::indexed("toyItems", i - 1), &toyShadows[i - 1],
                                    game::indexed("toyShadows", i - 1));

    for (int i = 4; i <= 10; ++i)
        pencilItems[i - 1] = makeThing("ph3_Item6.png", 12 + i, i + 2, "ph3_Pencil_Shadow.png", 25, -2, -1,
                                       game::indexed("pencilItems", i - 1), &pencilShadows[i - 1],
                                       game::indexed("pencilShadows", i - 1));
    const int firstPencilZ[3] = {2, 1, 0};
    for (int i = 1; i <= 3; ++i)
        pencilItems[i - 1] =
            makeThing(game::fileName("ph3_Item%d.png", i + 2), 12 + i, firstPencilZ[i - 1],
                      "ph3_Pencil_Shadow.png", 25, -2, -1, game::indexed("pencilItems", i - 1),
                      &pencilShadows[i - 1], game::indexed("pencilShadows", i - 1));

    for (int k = 1; k <= 9; ++k)
        ballItems[k - 1] = makeThing("ph3_Ball.png", 50 + k, k, "ph3_Ball-Shadow.png", 25, -2, -1,
                                     game::indexed("ballItems", k - 1), &ballShadows[k - 1],
                                     game::indexed("ballShadows", k - 1));

    blockPicture = 7 + engine::randomIndex(3);
    for (int l = 1; l <= 10; ++l)
        blockItems[l - 1] = makeThing(game::fileName("ph3_Item%d.png", blockPicture), 100 + l, l,
                                      "ph3_Block-Shadow.png", 13, -5, -1, game::indexed("blockItems", l - 1),
                                      &blockShadows[l - 1], game::indexed("blockShadows", l - 1));

    placeThings();
}

void Phase_3::layOutSumLine() {
    const SumLineForm& form = threeTerms ? kThreeTerms : kTwoTerms;
    for (int i = 0; i < 4; ++i) {
        scoreFrames[i]->setScale(designScale() * form.frameScale);
        scoreFrames[i]->setPosition(place(form.frames[i]));
        answerButtons[i]->setPosition(place(form.buttons[i]));
    }
    scoreFrames[3]->setVisible(threeTerms);
    for (int i = 0; i < 2; ++i)
        plusSigns[i]->setPosition(place(form.plusSigns[i]));
    plusSigns[1]->setVisible(threeTerms);
    equalsSign->setPosition(place(form.equalsSign));
    resultDigit->setPosition(place(form.total));
}

void Phase_3::placeThings() {
    int column;
    if (layoutVariant == 1) {
        arrangement = engine::randomIndex(3) + 1;
        column = arrangement - 1;
    } else {
        column = layoutVariant == 2 ? 3 : 4;
    }
    for (const Placement& placement : kPlacements) {
        engine::Sprite* thing = thingByTag(placement.tag);
        thing->setPosition(place(placement.spots[column]));
    }
    pencilItems[0]->setRotation(20);
    if (layoutVariant == 3) pencilItems[9]->setRotation(-20);
}

void Phase_3::removeThings() {
    // The finished round's things are never read again; removing them keeps the scene the same
    // size however many rounds a child plays.
    auto drop = [](engine::Sprite** things, engine::Sprite** shadows, int n) {
        for (int i = 0; i < n; ++i) {
            if (things[i]) things[i]->removeFromParent();
            things[i] = nullptr;
            shadows[i] = nullptr;
        }
    };
    drop(toyItems, toyShadows, 5);
    drop(blockItems, blockShadows, 10);
    drop(pencilItems, pencilShadows, 10);
    drop(ballItems, ballShadows, 9);
}

void Phase_3::restart_level() {
    setTouchEnabled(false);
    // No kind is asked for until the new bubble shows one: a touch that comes back earlier (a
    // voice ending now) takes no group from the new rug.
    currentKind = 0;
    audio::engine().playEffect("LET'S TRY AGAIN .mp3");

    for (int& flag : groupTaken)
        flag = 0;
    sumThings.clear();
    countWithMe->newRound();
    operandIndex = 0;
    toyPicture = 0;
    groupsTaken = 0;
    digitSlot = 0;
    numberSpoken = 0;
    bubbleClosed = 0;
    noMistake = true;

    // The piles go back to their places in the finished round's sum line, before create_items
    // lays out the next round's.
    if (threeTerms) {
        const Vec2 piles[4] = {Vec2(297, 666), Vec2(495, 666), Vec2(688, 666), Vec2(877, 656)};
        for (int i = 0; i < 4; ++i)
            sumObjects[i]->setPosition(designX(piles[i].x), designY(piles[i].y));
    } else {
        const Vec2 piles[3] = {Vec2(297, 656), Vec2(516, 656), Vec2(791, 656)};
        for (int i = 0; i < 3; ++i)
            sumObjects[i]->setPosition(designX(piles[i].x), designY(piles[i].y));
    }

    removeThings();
    create_items();
    scheduleOnce([this](float) { create_thinking_item(); }, 2.0f, "create_thinking_item");
}
