// SPDX-License-Identifier: Apache-2.0
// Phase 3's counting row and sum line: gathered groups line up in their slot, each group's
// size becomes an operand digit, and after the right answer the whole sum is spoken while piles
// of objects fly into the toy box.
#include "game/phases/phase3/Phase_3.h"

#include <initializer_list>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"
#include "game/effects/ParticleSetup.h"
#include "game/effects/SoundAction.h"

namespace {

using engine::Vec2;

// Turns a gathered group into a tidy row, then into a digit, and finally into part of a spoken
// sum. Done_item_point matches currentKind, the layout and the slot taken from operandIndex
// against kRows, and spreads the group out. create_number writes groupCount into the next digit of
// the sum line, keeping its own place in digitSlot. play_digit_sound reads the operands and
// sumTotal stored by display_popup, so it has to come after the last group; it starts sequences
// that run side by side and lead to the toy box opening.
enum class Layout { Any, Variant1, Variant23 };

/// A group that may stand at a slot's gather point, and where its things stand in the row.
struct RowRule {
    int kind;
    int slot;
    // Tags as thingByTag knows them. An initializer_list only points to its elements: those of
    // kRows live as long as the table, but a RowRule built inside a function and returned would be
    // left pointing at dead ones.
    std::initializer_list<int> group;
    // Must differ from every row spot of the same kind, or a thing already lined up would count as
    // newly gathered. Kind 4 shows how close this gets: slot 1 puts tag 55 at (700, 465), while
    // slot 2 gathers at (701, 465).
    float gatherX, gatherY;
    // Needed where the group's size depends on the arrangement: blocks 101 and 102 line up as a
    // pair in variant 1, but together with 103 in variants 2 and 3.
    Layout layout;
    // Needs at least as many spots as group has tags, in the same order, since Done_item_point
    // steps through both lists together without checking the end of this one.
    std::initializer_list<Vec2> row;
};

// clang-format off
const RowRule kRows[] = {
    {1, 0, {1, 2, 3},            208, 463, Layout::Any,       {{167, 476}, {263, 476}, {351, 476}}},
    {1, 0, {4, 5},               208, 463, Layout::Any,       {{167, 476}, {263, 476}}},
    {1, 1, {1, 2, 3},            408, 463, Layout::Any,       {{397, 476}, {493, 476}, {581, 476}}},
    {1, 1, {4, 5},               518, 463, Layout::Any,       {{481, 476}, {574, 476}}},
    {1, 2, {1, 2, 3},            608, 463, Layout::Any,       {{597, 476}, {693, 476}, {781, 476}}},
    {2, 0, {101, 102},           206, 466, Layout::Variant1,  {{152, 466}, {225, 466}}},
    {2, 0, {101, 102, 103},      206, 466, Layout::Variant23, {{152, 466}, {225, 466}, {325, 466}}},
    {2, 0, {104, 105, 106},      206, 466, Layout::Any,       {{152, 476}, {225, 467}, {325, 467}}},
    {2, 0, {107, 108, 109, 110}, 206, 466, Layout::Any,       {{152, 476}, {225, 467}, {282, 472}, {331, 474}}},
    {2, 1, {101, 102},           498, 466, Layout::Variant1,  {{510, 466}, {589, 466}}},
    {2, 1, {101, 102, 103},      518, 466, Layout::Variant23, {{448, 466}, {510, 466}, {589, 466}}},
    {2, 1, {104, 105, 106},      518, 466, Layout::Any,       {{448, 466}, {510, 466}, {589, 466}}},
    {2, 1, {107, 108, 109, 110}, 518, 466, Layout::Any,       {{448, 466}, {510, 466}, {589, 466}, {650, 466}}},
    {2, 2, {101, 102, 103},      700, 466, Layout::Variant23, {{558, 466}, {620, 466}, {680, 466}}},
    {2, 2, {104, 105, 106},      700, 466, Layout::Any,       {{558, 466}, {620, 466}, {680, 466}}},
    {2, 2, {107, 108, 109, 110}, 700, 466, Layout::Any,       {{558, 466}, {620, 466}, {680, 466}, {730, 466}}},
    {4, 0, {51, 52, 53, 54, 55}, 212, 465, Layout::Any,       {{167, 465}, {263, 465}, {351, 465}, {420, 465}, {500, 465}}},
    {4, 0, {58, 59},             212, 465, Layout::Any,       {{167, 465}, {263, 465}}},
    {4, 1, {51, 52, 53, 54, 55}, 480, 465, Layout::Any,       {{397, 465}, {493, 465}, {581, 465}, {650, 465}, {700, 465}}},
    {4, 1, {58, 59},             480, 465, Layout::Any,       {{397, 465}, {493, 465}}},
    {4, 2, {51, 52, 53, 54, 55}, 701, 465, Layout::Any,       {{597, 465}, {693, 465}, {781, 465}, {830, 465}, {880, 465}}},
    {4, 2, {58, 59},             701, 465, Layout::Any,       {{597, 465}, {693, 465}}},
    {3, 0, {13, 14, 15},         212, 465, Layout::Any,       {{166, 469}, {280, 466}, {388, 466}}},
    {3, 0, {17, 18},             212, 458, Layout::Any,       {{176, 469}, {313, 466}}},
    {3, 0, {16, 17, 18},         212, 465, Layout::Variant23, {{166, 469}, {280, 466}, {388, 466}}},
    {3, 0, {19, 20, 21, 22},     212, 465, Layout::Any,       {{166, 466}, {280, 466}, {388, 466}, {430, 466}}},
    {3, 1, {13, 14, 15},         480, 465, Layout::Any,       {{400, 459}, {507, 464}, {621, 468}}},
    {3, 1, {17, 18},             497, 465, Layout::Any,       {{451, 459}, {557, 464}}},
    {3, 1, {16, 17, 18},         480, 465, Layout::Variant23, {{400, 459}, {507, 464}, {621, 468}}},
    {3, 1, {19, 20, 21, 22},     480, 465, Layout::Any,       {{400, 466}, {507, 466}, {621, 466}, {681, 466}}},
    {3, 2, {13, 14, 15},         701, 465, Layout::Any,       {{651, 459}, {757, 464}, {871, 468}}},
    {3, 2, {17, 18},             700, 465, Layout::Any,       {{651, 459}, {757, 464}}},
    {3, 2, {16, 17, 18},         701, 465, Layout::Variant23, {{651, 459}, {757, 464}, {871, 468}}},
    {3, 2, {19, 20, 21, 22},     701, 465, Layout::Any,       {{651, 466}, {757, 466}, {871, 466}, {950, 466}}},
};
// clang-format on

bool layoutHolds(Layout layout, int layoutVariant) {
    switch (layout) {
    case Layout::Any:
        return true;
    case Layout::Variant1:
        return layoutVariant == 1;
    case Layout::Variant23:
        return layoutVariant == 2 || layoutVariant == 3;
    }
    // Reached only by a value outside the enumerators; such a rule matches no layout.
    return false;
}

const Vec2 kOffScreen(10000, 10000);

SoundAction* say(const std::string& file, float seconds) {
    return SoundAction::create(file, seconds);
}

} // namespace

void Phase_3::Done_item_point() {
    // The slot is the operand being filled. In a two-term round operandIndex stops at 1 and in a
    // three-term round at 2, so the last group still finds its own slot.
    int slot = operandIndex > 1 ? 2 : (operandIndex < 0 ? 0 : operandIndex);
    if (currentKind == 2) audio::engine().playEffect("object put sparkle.mp3");
    for (const RowRule& rule : kRows) {
        if (rule.kind != currentKind || rule.slot != slot) continue;
        if (!layoutHolds(rule.layout, layoutVariant)) continue;
        Vec2 gather(designX(rule.gatherX), designY(rule.gatherY));
        // The timer that runs this fires in the same frame as the flight's last step, and
        // timers come before actions: a thing still on its flight counts as arrived.
        bool standsThere = false;
        // One member at the gather point, or still flying, is enough to move the whole group. The
        // position test is exact, so the flight has to end on the same floats that designX and
        // designY give for this table entry.
        for (int member : rule.group) {
            const engine::Sprite* thing = thingByTag(member);
            if (!thing) continue;
            bool arrived = thing->getPositionX() == gather.x && thing->getPositionY() == gather.y;
            if (arrived || thing->getActionByTag(kGatherFlightTag)) standsThere = true;
        }
        if (!standsThere) continue;
        auto spot = rule.row.begin();
        for (int member : rule.group) {
            engine::Sprite* thing = thingByTag(member);
            const Vec2& p = *spot++;
            // Ending the flight keeps it from dragging the thing off its row spot, and also keeps
            // overlapping rules apart. Tags 17 and 18 appear both as a pair and with 16: once the
            // pair is placed, the longer rule can match only through 16, and it then lays out all
            // three afresh.
            thing->stopActionByTag(kGatherFlightTag);
            thing->setPosition(designX(p.x), designY(p.y));
        }
    }
}

void Phase_3::create_number() {
    if (threeTerms) {
        digitPositions[0] = Vec2(designX(297), designY(666));
        digitPositions[1] = Vec2(designX(495), designY(666));
        digitPositions[2] = Vec2(designX(688), designY(666));
    } else {
        digitPositions[0] = Vec2(designX(297), designY(656));
        digitPositions[1] = Vec2(designX(516), designY(656));
    }
    // Takes the current slot before moving on, so three calls write digits 0, 1 and 2. digitSlot
    // then stays at 2 until restart_level sets it back to 0.
    int index = digitSlot < 0 ? 0 : (digitSlot > 2 ? 2 : digitSlot);
    if (digitSlot < 2) ++digitSlot;

    engine::Sprite* digit = operandDigits[index];
    digit->setScale(threeTerms ? designScale() * 0.8f : designScale());
    digit->setTexture(game::fileName("Number_%d.png", groupCount));
    digit->setPosition(digitPositions[index]);
    particleLayer->ResetParticle(false, digitPositions[index], 1);
}

void Phase_3::play_digit_sound() {
    setTouchEnabled(false);
    // Every sequence below waits this long so that they change over together. By the seconds given
    // to say, the total starts at 6 s and ends at 7.22 s with three terms, and runs from 4 s to
    // 5.22 s with two.
    float wait = threeTerms ? 8.0f : 5.0f;

    std::vector<engine::FiniteTimeAction*> spoken;
    spoken.push_back(say(game::fileName("sound_%d.mp3", firstOperand), 1));
    spoken.push_back(say("PLUS.mp3", 1));
    if (threeTerms) {
        spoken.push_back(say(game::fileName("sound_%d.mp3", secondOperand), 1));
        spoken.push_back(say("PLUS.mp3", 1));
    }
    spoken.push_back(say(game::fileName("sound_%d.mp3", lastOperand), 1));
    spoken.push_back(say("EQUALS.mp3", 1));
    spoken.push_back(say(game::fileName("sound_%d.mp3", sumTotal), 1.22f));
    runAction(engine::Sequence::create(spoken));

    // One pile for each operand and one for the total. sumObjects[2] therefore changes its role:
    // it stands at the third operand in a three-term round and at the total in a two-term round.
    int piles = threeTerms ? 4 : 3;
    if (threeTerms) {
        const Vec2 points[4] = {Vec2(297, 666), Vec2(495, 666), Vec2(688, 666), Vec2(877, 656)};
        for (int i = 0; i < 4; ++i)
            sumObjects[i]->setPosition(designX(points[i].x), designY(points[i].y));
        for (engine::Sprite* digit : operandDigits)
            digit->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                      engine::MoveTo::create(0, kOffScreen)));
    } else {
        const Vec2 points[3] = {Vec2(297, 656), Vec2(516, 656), Vec2(791, 656)};
        for (int i = 0; i < 3; ++i)
            sumObjects[i]->setPosition(designX(points[i].x), designY(points[i].y));
        for (int i = 0; i < 2; ++i)
            operandDigits[i]->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                                 engine::MoveTo::create(0.1f, kOffScreen)));
    }
    // The total is faded out rather than moved, so it keeps the position layOutSumLine gave it.
    resultDigit->runAction(
        engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeTo::create(0, 0)));

    for (int i = 0; i < piles; ++i) {
        // The zero-length fade shows the pile just as the digits leave, and half a second later it
        // flies off. A Spawn lasts as long as its longest part, so the final fade waits for the 3
        // s sound, not just for the 0.5 s flight.
        sumObjects[i]->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::FadeTo::create(0, 255), engine::DelayTime::create(0.5f),
            engine::Spawn::create(say("object mix.mp3", 3),
                                  engine::MoveTo::create(0.5f, Vec2(designX(880), designY(420)))),
            engine::Spawn::create(say("object put sparkle.mp3", 2), engine::FadeTo::create(0, 0))));
    }
    // Equals wait plus the half-second pause, so the box starts to open as the piles take off.
    // These numbers are written out separately and have to change whenever wait or that pause
    // does.
    scheduleOnce([this](float) { box_open(); }, threeTerms ? 8.5f : 5.5f, "box_open");
}
