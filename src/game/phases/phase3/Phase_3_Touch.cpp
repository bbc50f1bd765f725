// SPDX-License-Identifier: Apache-2.0
// Phase 3's touches: taking a group of the asked kind off the rug, taps on things of another
// kind, the answer buttons and the monkey.
#include "game/phases/phase3/Phase_3.h"

#include <initializer_list>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "game/app/EasierRounds.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"
#include "game/app/LearningRecord.h"
#include "game/effects/EntryEffects.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/screens/commonProgressBar.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using engine::Vec2;

/// What a rule needs besides its tags.
enum class When { Always, Variant1, Variant23, NotVariant3, Variant3, ThreeTerms };

/// One way of taking a group of the asked kind.
struct TakeRule {
    // Compared with currentKind's value. Several rows share a kind, and takeGroup() and
    // canTakeGroup() both use the first row that passes every test, so the order of rows matters.
    int kind;
    int firstTag, lastTag; // the tags a tap may hit
    bool needsStill;       // the tapped thing must not be moving
    When when;
    std::initializer_list<int> group;
    // One-based: flag 2 is groupTaken[1]. Rows that share a kind and a flag shut each other out
    // once one of them is taken.
    int flag; // 1..4
    // Design x by operand slot: the first, second and third term of the sum.
    float gatherX[3];
    float gatherY0, gatherY; // y for slot 0, for slots 1 and 2
    // Paired with `group` by position, so it needs at least as many entries as the group has
    // members.
    std::initializer_list<int> zOrders;
    // True calls Done_item_point() when the flight ends; the rows of a single thing leave it out.
    bool row;
};

// clang-format off
const TakeRule kTakeRules[] = {
    {1, 1, 3,     true,  When::Always,      {1, 2, 3},            1, {208, 408, 608}, 463, 463, {101, 102, 103}, true},
    {1, 4, 5,     true,  When::Variant1,    {4, 5},               2, {208, 518, 518}, 463, 463, {104, 105}, true},
    {1, 4, 4,     true,  When::Variant23,   {4},                  2, {264, 493, 701}, 476, 476, {400}, false},
    {1, 5, 5,     true,  When::Variant23,   {5},                  3, {264, 493, 701}, 476, 476, {500}, false},
    {2, 101, 102, false, When::Variant1,    {101, 102},           1, {206, 498, 498}, 466, 466, {101, 102}, true},
    {2, 103, 103, false, When::Variant1,    {103},                2, {206, 498, 498}, 466, 466, {300}, false},
    {2, 101, 103, false, When::Variant23,   {101, 102, 103},      2, {206, 518, 700}, 466, 466, {101, 102, 103}, true},
    {2, 104, 106, false, When::Always,      {104, 105, 106},      3, {206, 518, 700}, 466, 466, {104, 105, 106}, true},
    {2, 107, 110, false, When::Always,      {107, 108, 109, 110}, 4, {206, 518, 700}, 466, 466, {107, 108, 109, 110}, true},
    {3, 16, 16,   false, When::NotVariant3, {16},                 1, {212, 497, 700}, 458, 465, {600}, false},
    {3, 16, 18,   false, When::Variant3,    {16, 17, 18},         2, {212, 480, 701}, 465, 465, {106, 107, 108}, true},
    {3, 19, 22,   false, When::ThreeTerms,  {19, 20, 21, 22},     1, {212, 480, 701}, 465, 465, {109, 110, 111, 112}, true},
    {3, 17, 18,   false, When::Always,      {17, 18},             2, {212, 497, 700}, 458, 465, {107, 108}, true},
    {3, 13, 15,   false, When::Always,      {13, 14, 15},         3, {212, 480, 701}, 465, 465, {103, 104, 105}, true},
    {4, 51, 55,   false, When::Always,      {51, 52, 53, 54, 55}, 1, {212, 480, 701}, 465, 465, {101, 102, 103, 104, 105}, true},
    {4, 56, 56,   false, When::Always,      {56},                 2, {212, 480, 701}, 465, 465, {600}, false},
    {4, 57, 57,   false, When::Always,      {57},                 3, {212, 480, 701}, 465, 465, {700}, false},
    {4, 58, 59,   false, When::Always,      {58, 59},             4, {212, 480, 701}, 465, 465, {108, 109}, true},
};

/// A group that shrinks away when the child taps it while the boy wants another kind.
struct OtherKindRule {
    int kind;
    int firstTag, lastTag;
    When when;
    std::initializer_list<int> group;
    // The number spoken and stored in groupCount; in each row below it equals the size of the
    // group.
    int spoken;
};

// The first matching row wins. In variant 3 a tap on 17 meets the 16..18 row and shrinks three
// pencils; in the other variants that row is skipped and the 17..18 row shrinks two.
const OtherKindRule kOtherKindRules[] = {
    {1, 1, 3,     When::Always,      {1, 2, 3},            3},
    {1, 4, 5,     When::Always,      {4, 5},               2},
    {2, 101, 102, When::Always,      {101, 102},           2},
    {2, 103, 103, When::Always,      {103},                1},
    {2, 104, 106, When::Always,      {104, 105, 106},      3},
    {2, 107, 110, When::Always,      {107, 108, 109, 110}, 4},
    {3, 16, 16,   When::NotVariant3, {16},                 1},
    {3, 16, 18,   When::Variant3,    {16, 17, 18},         3},
    {3, 17, 18,   When::Always,      {17, 18},             2},
    {3, 19, 22,   When::ThreeTerms,  {19, 20, 21, 22},     4},
    {3, 13, 15,   When::Always,      {13, 14, 15},         3},
    {4, 51, 55,   When::Always,      {51, 52, 53, 54, 55}, 5},
    {4, 56, 56,   When::Always,      {56},                 1},
    {4, 57, 57,   When::Always,      {57},                 1},
    {4, 58, 59,   When::Always,      {58, 59},             2},
};
// clang-format on

bool holds(When when, int layoutVariant, bool threeTerms) {
    // ThreeTerms looks at threeTerms alone, the others at the variant alone. Variant 2, for
    // example, passes Variant23 and NotVariant3 but neither Variant1 nor Variant3.
    switch (when) {
    case When::Always:
        return true;
    case When::Variant1:
        return layoutVariant == 1;
    case When::Variant23:
        return layoutVariant == 2 || layoutVariant == 3;
    case When::NotVariant3:
        return layoutVariant != 3;
    case When::Variant3:
        return layoutVariant == 3;
    case When::ThreeTerms:
        return threeTerms;
    }
    return false;
}

/// A hit needs a box with an area: a thing or button shrunk to nothing cannot be touched.
bool isHit(const engine::Node* node, const Vec2& point) {
    // A null node counts as a miss, so arrays with empty places can be scanned without a check at
    // each call.
    if (!node) return false;
    engine::Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

} // namespace

// One touch is tried on the things, then the answers, then the monkey. Only a taken group ends it
// early; a thing of another kind or an answer lets the later checks run too.
void Phase_3::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    // Comes before the scans because each hit test below reads touchLocation.
    storeTouchLocation(touches);

    // The things in scan order: toys, blocks, pencils (13..22), balls.
    for (const ThingKind& k : thingKinds()) {
        for (int i = 0; i < k.count; ++i) {
            engine::Sprite* thing = k.things[i];
            if (!isHit(thing, touchLocation)) continue;
            if (k.kind == currentKind) {
                // One touch takes at most one group, so overlapping things of two groups never
                // give one slot two operands.
                if (takeGroup(k.kind, thing->getTag())) return;
            } else if (currentKind != 0) {
                // With currentKind 0 nothing is asked for and the things don't react. A touch on
                // two overlapping members of one group shrinks it once: the first call starts
                // actions on both, and the second then finds its thing busy.
                tapOtherKind(k.kind, thing->getTag());
            }
        }
    }

    // While the sum line is counted with the child, the answers wait.
    for (int i = 0; i < 4 && !countWithMe->holdsAnswers(); ++i) {
        if (!isHit(answerButtons[i], touchLocation)) continue;
        // Only the right answer returns true. A wrong, dimmed or unused button returns false and
        // the scan goes on to the next one.
        if (tapAnswer(i)) break;
    }

    if (isHit(helpMonkey, touchLocation) && voiceId == 0) {
        // An action stopped halfway leaves the monkey at the angle it had reached, so the rotation
        // goes back to 0 before the rocking starts again.
        helpMonkey->stopAllActions();
        helpMonkey->setRotation(0);
        rockMonkey();
        randum_voice();
    }
}

// Lists what a tap would act on now, by the same conditions as onTouchesBegan(), takeGroup() and
// tapAnswer(); a change to one of those conditions must be made here too. Things of another kind
// are left out although they react to a tap.
void Phase_3::addTouchTargets(game::TapTargets& targets) const {
    // The round-wide guards of takeGroup(), tested here because canTakeGroup() doesn't look at
    // them.
    if (currentKind != 0 && !isScheduled("display_popup") && groupsTaken < termCount()) {
        for (const ThingKind& k : thingKinds()) {
            if (k.kind != currentKind) continue;
            for (int i = 0; i < k.count; ++i)
                if (k.things[i] && canTakeGroup(k.kind, k.things[i]->getTag()))
                    game::addTapTarget(targets, k.things[i]);
        }
    }
    if (!countWithMe->holdsAnswers()) {
        for (int i = 0; i < 4; ++i) {
            engine::Sprite* button = answerButtons[i];
            const int value = button->getTag();
            // Mirrors the test in tapAnswer(): a wrong answer already dimmed to 100, or still
            // shaking, ignores the tap.
            const bool wrongTakesTap =
                answerDigits[i]->getOpacity() == 255 && button->getNumberOfRunningActions() == 0;
            // The right answer stays a target even while its button moves, since tapAnswer()
            // compares the value before it looks at opacity or actions.
            if (value != 0 && (value == sumTotal || wrongTakesTap)) game::addTapTarget(targets, button);
        }
    }
    if (voiceId == 0) game::addTapTarget(targets, helpMonkey);
}

// Tells only whether some rule fits this thing. True is not enough for takeGroup() to succeed: the
// caller must also know that no operand is on its way and that a term is still open.
bool Phase_3::canTakeGroup(int kind, int tag) const {
    // takeGroup's rule, without its effects.
    const engine::Sprite* tapped = thingByTag(tag);
    // The four tests must stay the same as those in takeGroup(), or a target would be offered that
    // a tap doesn't take.
    for (const TakeRule& rule : kTakeRules) {
        if (rule.kind != kind || tag < rule.firstTag || tag > rule.lastTag) continue;
        if (rule.needsStill && tapped->getNumberOfRunningActions() > 0) continue;
        if (!holds(rule.when, layoutVariant, threeTerms)) continue;
        if (groupTaken[rule.flag - 1]) continue;
        return true;
    }
    return false;
}

// Returns true when a group was taken, which makes onTouchesBegan() stop. The things fly for 1 s,
// the operand's calls come at 1 s and set_touch() at 1.5 s.
bool Phase_3::takeGroup(int kind, int tag) {
    // For kinds 2 to 4 the boy reacts to each tap on an asked thing, even one that takes nothing.
    // For kind 1 he reacts only once a rule has passed, further down.
    if (kind != 1) boy_look_expression();

    // A group's operand is recorded 1 s after it is taken, and a round has a fixed number of
    // terms: no group is taken while one is still on its way, nor beyond the last term.
    if (isScheduled("display_popup") || groupsTaken >= termCount()) return false;

    engine::Sprite* tapped = thingByTag(tag);
    // Rules are tried from the top and the first fit is used. In variant 3 a tap on 17 takes 16,
    // 17 and 18 under flag 2; the later 17..18 row has the same flag, so it can't take two of them
    // again.
    for (const TakeRule& rule : kTakeRules) {
        if (rule.kind != kind || tag < rule.firstTag || tag > rule.lastTag) continue;
        // Only the rows of kind 1 ask for this: a toy that is still moving is passed over.
        if (rule.needsStill && tapped->getNumberOfRunningActions() > 0) continue;
        if (!holds(rule.when, layoutVariant, threeTerms)) continue;
        if (groupTaken[rule.flag - 1]) continue;

        // Touches go off before anything moves, so a second tap during the flight can't reach this
        // code.
        setTouchEnabled(false);
        if (kind == 1) boy_look_expression();
        // Counted at the tap and not when the operand is recorded, so the limit of terms holds
        // while the group is still flying.
        ++groupsTaken;
        groupTaken[rule.flag - 1] = 1;

        // Keeps the index inside the three entries of gatherX: -1 gives slot 0 and 3 gives slot 2.
        int slot = operandIndex < 0 ? 0 : (operandIndex > 2 ? 2 : operandIndex);
        // Only slot 0 uses gatherY0. For the single pencil 16 the first slot is at (212, 458) and
        // the second at (497, 465), in design units.
        Vec2 gather(designX(rule.gatherX[slot]), designY(slot == 0 ? rule.gatherY0 : rule.gatherY));
        // Walks zOrders in step with the group: for {16, 17, 18} the pencils get 106, 107 and 108.
        // There is no check for the end of the list.
        auto z = rule.zOrders.begin();
        for (int member : rule.group) {
            engine::Sprite* thing = thingByTag(member);
            reorderChild(thing, *z++);
        }
        // Appended in group order, so sumThings keeps the order in which countSteps() numbers the
        // things later.
        for (int member : rule.group)
            sumThings.push_back(thingByTag(member));
        for (int member : rule.group) {
            // Each member gets a MoveTo of its own, all to one point, and they land together after
            // 1 s. The tag tells this flight from other actions on the thing.
            engine::MoveTo* flight = engine::MoveTo::create(1, gather);
            flight->setTag(kGatherFlightTag);
            thingByTag(member)->runAction(flight);
        }
        audio::engine().playEffect("tap button.mp3");

        if (rule.row) scheduleOnce([this](float) { Done_item_point(); }, 1, "Done_item_point");
        // Set before the calls at 1 s and 1.5 s are due, so they run with the new group's size.
        groupCount = static_cast<int>(rule.group.size());
        scheduleOnce([this](float) { set_touch(); }, 1.5f, "set_touch");
        reset_think_bubble();
        // The key is also a lock: while it is scheduled, takeGroup() and addTouchTargets() refuse
        // another group. Renaming it here alone would let a second group start within the second.
        scheduleOnce([this](float) { display_popup(); }, 1, "display_popup");
        scheduleOnce([this](float) { create_number(); }, 1, "create_number");
        return true;
    }
    return false;
}

// Leaves groupTaken, groupsTaken and sumThings alone, so a tap on another kind never changes the
// sum.
void Phase_3::tapOtherKind(int kind, int tag) {
    engine::Sprite* tapped = thingByTag(tag);
    // A thing in motion ignores the tap, so a group that is already shrinking isn't started or
    // spoken again.
    if (tapped->getNumberOfRunningActions() > 0) return;
    for (const OtherKindRule& rule : kOtherKindRules) {
        if (rule.kind != kind || tag < rule.firstTag || tag > rule.lastTag) continue;
        if (!holds(rule.when, layoutVariant, threeTerms)) continue;
        audio::engine().playEffect("wrong tap.mp3");
        // The whole group shrinks to scale 0 in 1 s, after which isHit() no longer finds its
        // members.
        for (int member : rule.group)
            thingByTag(member)->runAction(engine::EaseElasticInOut::create(engine::ScaleTo::create(1, 0), 1));
        groupCount = rule.spoken;
        audio::engine().playEffect(game::fileName("sound_%d.mp3", rule.spoken));
        return;
    }
}

// Returns true for the right answer only; a wrong answer that was handled returns false, like one
// that was ignored.
bool Phase_3::tapAnswer(int index) {
    engine::Sprite* button = answerButtons[index];
    engine::Sprite* digit = answerDigits[index];
    // The button's tag carries the number it shows.
    int value = button->getTag();
    if (value == 0) return false; // not in use

    if (value == sumTotal) {
        // Both records take noMistake as the round left it; the wrong-answer branch below is what
        // clears it.
        game::LearningRecord::roundEnded(3, noMistake, sumTotal);
        game::EasierRounds::roundEnded(noMistake);
        hintLayer->HideHint();
        // The track is emptied first because addAnimation() queues behind whatever is still on it;
        // on an empty track "down_Eb" starts at once.
        boy->setToSetupPose();
        boy->clearTrack(0);
        boy->setTimeScale(0.7f);
        audio::engine().playEffect("EYE ROTATE 01.mp3");
        boy->addAnimation(0, "down_Eb", false);

        if (noMistake) {
            // Every third round without a mistake raises the difficulty by 1 and starts the streak
            // at 0 again. A round with a mistake adds nothing, but this function doesn't reset the
            // streak for it.
            ++correctStreak;
            if (correctStreak == 3) {
                correctStreak = 0;
                ++difficulty;
                progressLayer->stepAfter(7);
            }
        }
        if (voiceId == 0) {
            // Drops an encouragement still waiting from a wrong tap up to 1 s ago, so it isn't
            // spoken into the praise. The key's spelling must match the one used in the
            // wrong-answer branch.
            unschedule("appreciatioNegative");
            unschedule("appreciation");
            scheduleOnce([this](float) { appreciation(); }, 1.9f, "appreciation");
        }

        audio::engine().playEffect("tap button.mp3");
        digit->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.3f, 1)));
        // Runs beside the pulse, which ends at 0.6 s. At 0.8 s the digit vanishes in one step,
        // just as its flying copy appears.
        digit->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.8f), engine::FadeTo::create(0, 0)));

        // Where the result stands in the sum line, which is further right and slightly higher when
        // there are three terms.
        Vec2 target = threeTerms ? Vec2(designX(877), designY(659)) : Vec2(designX(791), designY(656));
        // A separate sprite flies, because the button with its own digit stays behind to spin and
        // shrink.
        engine::Sprite* flying = engine::Sprite::create(game::fileName("Number_%d.png", sumTotal));
        flying->setName("flyingDigit");
        flying->setPosition(button->getPosition());
        flying->setScaleX(designScaleX());
        flying->setScaleY(designScaleY());
        addChild(flying, 12);
        flying->setVisible(false);
        // The digit leaves the scene once it has landed, so rounds leave nothing behind.
        flying->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.8f), engine::Show::create(),
            engine::Spawn::create(engine::RotateBy::create(1, 720), engine::MoveTo::create(1, target)),
            engine::Hide::create(), engine::RemoveSelf::create()));
        particleLayer->ResetParticle(false, target, 2);

        scheduleOnce([this](float) { restart_level(); }, threeTerms ? 16.9f : 14.0f, "restart_level");

        // numberSpoken is shared with the wrong-answer branch, so only the first answer has its
        // number spoken while it stays set. stopAllEffects() also cuts the sounds started above,
        // and the number is heard alone.
        if (!numberSpoken) {
            numberSpoken = 1;
            audio::engine().stopAllEffects();
            audio::engine().playEffect(game::fileName("sound_%d.mp3", value));
        }

        // The picture is set now but shown at 1.8 s: 0.8 s of waiting plus 1 s of flight, the
        // moment the copy lands and hides.
        resultDigit->setTexture(game::fileName("Number_%d.png", sumTotal));
        resultDigit->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.8f), engine::FadeTo::create(0, 255)));

        for (engine::Sprite* b : answerButtons) {
            b->runAction(engine::Sequence::create(
                engine::DelayTime::create(1.2f),
                engine::Spawn::create(engine::ScaleTo::create(1, 0), engine::RotateBy::create(1, 720))));
            // The tag goes to 0 at once, long before the button has shrunk at 2.2 s, so further
            // taps, addTouchTargets() and nextRightTap() see no answer left.
            b->setTag(0);
        }
        scheduleOnce([this](float) { boy_jump(); }, 0.8f, "boy_jump");
        scheduleOnce([this](float) { play_digit_sound(); }, 3.9f, "play_digit_sound");
        return true;
    }

    // A wrong answer counts once: afterwards its digit has opacity 100, and this line turns
    // further taps away.
    if (digit->getOpacity() != 255 || button->getNumberOfRunningActions() > 0) return false;
    boy->setToSetupPose();
    boy->clearTrack(0);
    boy->setTimeScale(0.7f);
    audio::engine().playEffect("EYE ROTATE 01.mp3");
    boy->addAnimation(0, "down_Eb", false);
    audio::engine().playEffect("wrong tap.mp3");
    if (!numberSpoken) {
        numberSpoken = 1;
        audio::engine().stopAllEffects();
        audio::engine().playEffect(game::fileName("sound_%d.mp3", value));
    }
    if (voiceId == 0) {
        // Starts the wait afresh, so several quick wrong taps give one encouragement, 1 s after
        // the last.
        unschedule("appreciatioNegative");
        scheduleOnce([this](float) { appreciatioNegative(); }, 1, "appreciatioNegative");
    }
    noMistake = false;
    EntryEffects::EntryAction(button, 1, Shake);
    digit->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.3f, 1)));
    // More than a look: any opacity other than 255 marks the answer as used up.
    digit->setOpacity(100);
    // The button shakes for 1 s; the encouragement may start 1 s after the tap and lasts at
    // most 2.08 s.
    constexpr float kFeedbackSeconds = 3.1f;
    // 1 s of waiting plus 2.08 s of speech is 3.08 s, just under the 3.1 s given. The steps go in
    // as a function, so sumThings is read when it is called and not necessarily at this tap.
    countWithMe->wrongAnswer(
        kFeedbackSeconds, [this] { return countSteps(); }, "sound_%d.mp3");
    return false;
}

// The number comes from the size of the list so far, so a null entry leaves no gap. After groups
// of three and two things the steps are numbered 1 to 5, in the order taken.
std::vector<CountWithMe::Step> Phase_3::countSteps() const {
    std::vector<CountWithMe::Step> steps;
    for (engine::Sprite* thing : sumThings)
        if (thing) steps.push_back({thing, static_cast<int>(steps.size()) + 1});
    return steps;
}

engine::Node* Phase_3::nextRightTap() const {
    // Unused buttons carry tag 0, so without this test a sumTotal of 0 would match one of them.
    if (sumTotal <= 0) return nullptr;
    for (engine::Sprite* button : answerButtons)
        if (button->getTag() == sumTotal) return button;
    return nullptr;
}
