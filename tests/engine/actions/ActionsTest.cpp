// SPDX-License-Identifier: Apache-2.0
// Actions: when they start counting, how sequences, spawns and repeats hand time on, easing
// curves at sample points, and call-backs that stop or remove their own node.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/StageTestSupport.h"

namespace {

using namespace engine;
using zbtest::kFrame;
using zbtest::ProbeNode;

// Runs the action classes on a real director, stepped by hand with fixed frame lengths, and
// compares the outcome with hand-computed numbers. Timing tests put a recording call-back into a
// composed action and check the frame numbers it collects; movement tests read a node's position,
// scale or opacity after a set number of frames. The easing functions are also sampled directly,
// without a stage. The last tests let call-backs stop actions or remove nodes while those actions
// are being stepped. Frame numbers start at 1, so with 1/60 s frames an action of one second that
// counts from the first frame ends in frame 60.
class ActionsTest : public zbtest::StageTest {
protected:
    /// A call-back that records the frame it runs in.
    CallFunc* mark(std::vector<unsigned long>& into) {
        // The vector is captured by reference, so it has to live as long as the action can still
        // run. The frame number is read when the call-back runs, not when the action is built.
        return CallFunc::create([this, &into] { into.push_back(frameNo()); });
    }
};

// --- when counting starts --------------------------------------------------------------------

TEST_F(ActionsTest, ActionsAndTimersStartedInATouchHandlerCountTheCurrentFrame) {
    auto* layer = zbtest::RecordingLayer::create();
    scene->addChild(layer);
    std::vector<unsigned long> actionDone, timerFired;
    // The handler runs from the tap below, before any of the 200 frames, so the first frame's full
    // length already counts for both the action and the timer.
    layer->onBegan = [&] {
        layer->runAction(Sequence::create(DelayTime::create(1.0f), mark(actionDone)));
        layer->scheduleOnce([&](float) { timerFired.push_back(frameNo()); }, 2.0f, "once");
    };
    tap(10, 10);
    frames(200);
    // 60 frames of 1/60 s make the 1 s delay and 120 make the 2 s timer. A start that skipped the
    // current frame would give 61 and 121.
    EXPECT_EQ(actionDone, (std::vector<unsigned long>{60}));
    EXPECT_EQ(timerFired, (std::vector<unsigned long>{120}));
}

TEST_F(ActionsTest, ActionsAndTimersStartedDuringTheSchedulerStepCountFromTheNextFrame) {
    Node* n = addNode();
    std::vector<unsigned long> fromTimer, fromAction, timerFromAction;
    // A delay of 0 makes this timer fire in the first frame's scheduler step, so the action it
    // starts is added while that step is under way.
    n->scheduleOnce([&](float) { n->runAction(Sequence::create(DelayTime::create(1.0f), mark(fromTimer))); },
                    0, "start");
    // The same check from the action side: this instant call-back runs in frame 1 and starts both
    // an action and a timer from there.
    n->runAction(CallFunc::create([&] {
        n->runAction(Sequence::create(DelayTime::create(1.0f), mark(fromAction)));
        n->scheduleOnce([&](float) { timerFromAction.push_back(frameNo()); }, 2.0f, "late");
    }));
    frames(200);
    // Frame 1 is used up by the starter, so counting covers frames 2 to 61 for one second and 2 to
    // 121 for two seconds.
    EXPECT_EQ(fromTimer, (std::vector<unsigned long>{61}));
    EXPECT_EQ(fromAction, (std::vector<unsigned long>{61}));
    EXPECT_EQ(timerFromAction, (std::vector<unsigned long>{121}));
}

TEST_F(ActionsTest, TimersRunBeforeActionsWithinAFrame) {
    Node* n = addNode();
    std::vector<std::string> order;
    // The delay is exactly one frame long, so the call-back runs once in each frame. The action is
    // added before the timer on purpose: the expected order then can't come from the order of
    // registration.
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kFrame), CallFunc::create([&] { order.push_back("action"); }))));
    n->schedule([&](float) { order.push_back("timer"); }, "t");
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "action", "timer", "action"}));
}

// --- composition timing ----------------------------------------------------------------------

struct TimingCase {
    const char* name;
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
    float dt;
    // A function rather than a ready action, because the parameter list is made before a test's
    // SetUp; the action is built inside the test body, when the director exists.
    std::function<FiniteTimeAction*(CallFunc* mark)> build;
    // The exact frames in which the call-back has to run, in order.
    std::vector<unsigned long> marks;
};

// Joins the stage fixture with the parameter interface, so that a test body can use both the node
// helpers and GetParam().
class ActionTimingTest : public ActionsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTimingTest, CallBacksRunInTheExpectedFrames) {
    const TimingCase& c = GetParam();
    Node* n = addNode();
    std::vector<unsigned long> marks;
    n->runAction(c.build(mark(marks)));
    // 100 frames go well past the last expected mark, frame 60, so a call-back that ran once too
    // often would show up as an extra entry.
    frames(100, c.dt);
    EXPECT_EQ(marks, c.marks);
}

// In the first case one 0.5 s frame uses up the whole 0.5 s delay, and the call-back after it
// still has to run in that same frame 1. The lambda at the end turns each case name into part of
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTimingTest,
    ::testing::Values(TimingCase{"leftoverReachesTheNextStep",
                                 0.5f,
                                 [](CallFunc* m) { return Sequence::create(DelayTime::create(0.5f), m); },
                                 {1}},
                      TimingCase{"sequenceOfDelays",
                                 kFrame,
                                 [](CallFunc* m) {
                                     // 0.5 + 0.25 + 0.25 s is one second, so passing from one
                                     // delay to the next must not cost a frame: the mark falls in
                                     // frame 60, not 62.
                                     return Sequence::create(DelayTime::create(0.5f),
                                                             DelayTime::create(0.25f),
                                                             DelayTime::create(0.25f), m);
                                 },
                                 {60}},
                      TimingCase{"spawnEndsWithItsLongest",
                                 kFrame,
                                 [](CallFunc* m) {
                                     // The spawn lasts as long as its 1 s part; the 0.25 s part
                                     // ending in frame 15 must not let the sequence go on.
                                     return Sequence::create(
                                         Spawn::create(DelayTime::create(0.25f), DelayTime::create(1.0f)), m);
                                 },
                                 {60}},
                      TimingCase{"repeatRunsItsCount",
                                 kFrame,
                                 [](CallFunc* m) {
                                     // Each round takes 15 frames, and the call-back is inside the
                                     // repeated part, so it marks the end of all four rounds.
                                     return Repeat::create(Sequence::create(DelayTime::create(0.25f), m), 4);
                                 },
                                 {15, 30, 45, 60}},
                      TimingCase{"repeatForeverKeepsGoing",
                                 0.25f,
                                 [](CallFunc* m) {
                                     // A counted repeat, despite the case's name: three rounds of
                                     // 0.5 s are 1.5 s, which is six frames of 0.25 s, and then
                                     // the call-back after it runs.
                                     return Sequence::create(Repeat::create(DelayTime::create(0.5f), 3), m);
                                 },
                                 {6}},
                      TimingCase{"instantsInARowRunInOneFrame",
                                 kFrame,
                                 [](CallFunc* m) {
                                     // The three instants take no time, so the clone marks frame 1
                                     // and the delay starts counting in that frame too, ending in
                                     // frame 2. The clone gives the sequence a second action that
                                     // records into the same vector.
                                     return Sequence::create(CallFunc::create([] {}), Show::create(),
                                                             m->clone(), DelayTime::create(2 * kFrame), m);
                                 },
                                 {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, RepeatForeverCallsItsInnerActionEveryPeriod) {
    Node* n = addNode();
    std::vector<unsigned long> marks;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark(marks))));
    frames(60);
    EXPECT_EQ(marks, (std::vector<unsigned long>{15, 30, 45, 60}));
    // The repeat has no end of its own, so it is still counted as running after four full periods.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

struct LeftoverCase {
    const char* name;
    friend void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }
    float dt;
    int frames;
    std::function<FiniteTimeAction*()> build;
    Vec2 expected;
};

// Uses frame lengths that don't divide the action lengths, so that steps end in the middle of a
// frame and the rest of the frame has to be handed on.
class ActionLeftoverTest : public ActionsTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(ActionLeftoverTest, TimeAStepDoesNotUseMovesTheNextOne) {
    const LeftoverCase& c = GetParam();
    Node* n = addNode();
    n->runAction(c.build());
    frames(c.frames, c.dt);
    EXPECT_NEAR(n->getPositionX(), c.expected.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), c.expected.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionLeftoverTest,
    ::testing::Values(
        LeftoverCase{
            "sequence", 0.75f, 2,
            [] { return Sequence::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(1, Vec2(0, 100))); },
            Vec2(100, 50)},
        LeftoverCase{"spawnThenMove", 0.75f, 2,
                     [] {
                         // The spawn ends after 1 s at (100, 100), and the 0.5 s left of the 1.5 s
                         // moves x by 50 more. Its shorter part being done at 0.5 s must not start
                         // the last move early.
                         return Sequence::create(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)),
                                                               MoveBy::create(1, Vec2(0, 100))),
                                                 MoveBy::create(1, Vec2(100, 0)));
                     },
                     Vec2(150, 100)},
        LeftoverCase{"repeat", 0.4f, 2, [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); },
                     Vec2(16, 0)},
        LeftoverCase{"repeatEnds", 0.4f, 5,
                     [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); }, Vec2(30, 0)},
        LeftoverCase{"repeatForever", 0.4f, 3,
                     [] { return RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))); }, Vec2(24, 0)},
        LeftoverCase{"movesInParallelAddUp", 0.5f, 1,
                     [] {
                         // Three actions change one position in the same frame, so each must add
                         // its own share rather than set the position from its own start. Halfway,
                         // x is 50 + 5, and y is 50 plus the top of the jump, 20.
                         return Spawn::create(MoveBy::create(1, Vec2(100, 0)),
                                              MoveBy::create(1, Vec2(0, 100)),
                                              JumpBy::create(1, Vec2(10, 0), 20, 1));
                     },
                     Vec2(55, 70)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, MovesScalesAndFadesReachTheirEndsExactly) {
    Node* n = addNode();
    n->setPosition(10, 20);
    n->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(110, 220)), ScaleTo::create(0.5f, 2.0f, 0.5f),
                               FadeTo::create(0.5f, 0), RotateBy::create(0.5f, 90)));
    // Half of the 30 frames: x is midway between 10 and 110, the scale midway between 1 and 2, and
    // the opacity 127.5, which is expected to come out as 128.
    frames(15);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-4);
    EXPECT_EQ(n->getOpacity(), 128);
    frames(15);
    // No tolerance here: the last step has to land on the target itself, not on a sum of small
    // steps with its rounding errors.
    EXPECT_EQ(n->getPosition(), Vec2(110, 220));
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getRotation(), 90.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// --- easing ----------------------------------------------------------------------------------

struct EaseCase {
    // GoogleTest finds this by its argument type and uses it to show the parameter; these cases
    // have no name function, so it is what tells one sample from another.
    friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.curve << "(" << c.t << ")"; }
    const char* curve;
    float t;
    double expected;
};

// Picks the easing function by name; a number at the end of an elastic name is the period passed
// on. An unknown name records a failure, since the 0 returned could otherwise match a sample that
// expects 0.
float evalCurve(const std::string& name, float t) {
    if (name == "elasticOut1") return ease::elasticOut(t, 1.0f);
    if (name == "elasticInOut0.3") return ease::elasticInOut(t, 0.3f);
    if (name == "elasticInOut1") return ease::elasticInOut(t, 1.0f);
    if (name == "backIn") return ease::backIn(t);
    if (name == "backOut") return ease::backOut(t);
    if (name == "backInOut") return ease::backInOut(t);
    if (name == "bounceOut") return ease::bounceOut(t);
    ADD_FAILURE() << "unknown curve " << name;
    return 0;
}

// Needs no director, because the curves are plain functions of time.
class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, CurveHasTheExpectedValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(evalCurve(c.curve, c.t), c.expected, 2e-5) << c.curve << " at " << c.t;
}

// For elastic-out at 0.5 the sine is 1, which leaves 1 + 2^-5 = 1.03125. Back-in at 0.5 is 0.25 *
// (1.35079 - 1.70158) = -0.0876975, and back-out mirrors it: 1 + 0.0876975. Values below 0 or
// above 1 are part of these curves, so results must not be clamped.
INSTANTIATE_TEST_SUITE_P(
    Samples, EaseTest,
    ::testing::Values(
        // elastic-out, period 1: t itself at the ends, else 2^(-10t) sin((t - p/4) 2 pi / p) + 1
        EaseCase{"elasticOut1", 0, 0}, EaseCase{"elasticOut1", 0.1f, 0.5954915},
        EaseCase{"elasticOut1", 0.25f, 1.0}, EaseCase{"elasticOut1", 0.3f, 1.0386271},
        EaseCase{"elasticOut1", 0.5f, 1.03125}, EaseCase{"elasticOut1", 0.9f, 0.9984199},
        EaseCase{"elasticOut1", 1, 1},
        // back-in: t^2 (2.70158 t - 1.70158)
        EaseCase{"backIn", 0, 0}, EaseCase{"backIn", 0.25f, -0.0641366}, EaseCase{"backIn", 0.5f, -0.0876975},
        EaseCase{"backIn", 0.9f, 0.591172}, EaseCase{"backIn", 1, 1}, EaseCase{"backOut", 0, 0},
        EaseCase{"backOut", 0.1f, 0.408828}, EaseCase{"backOut", 0.5f, 1.0876975}, EaseCase{"backOut", 1, 1},
        EaseCase{"backInOut", 0, 0}, EaseCase{"backInOut", 0.25f, -0.0996818},
        EaseCase{"backInOut", 0.5f, 0.5}, EaseCase{"backInOut", 0.9f, 1.0375186}, EaseCase{"backInOut", 1, 1},
        EaseCase{"bounceOut", 0, 0}, EaseCase{"bounceOut", 0.25f, 0.4726562},
        EaseCase{"bounceOut", 0.5f, 0.765625}, EaseCase{"bounceOut", 0.75f, 0.9726562},
        EaseCase{"bounceOut", 0.9f, 0.988125}, EaseCase{"bounceOut", 1, 1}, EaseCase{"elasticInOut0.3", 0, 0},
        EaseCase{"elasticInOut0.3", 0.25f, -0.0078125}, EaseCase{"elasticInOut0.3", 0.5f, 0.5},
        EaseCase{"elasticInOut0.3", 0.9f, 1.0009766}, EaseCase{"elasticInOut0.3", 1, 1},
        EaseCase{"elasticInOut1", 0.25f, -0.015625}, EaseCase{"elasticInOut1", 0.75f, 1.015625}));

TEST_F(ActionsTest, EasedMovesFollowTheirCurveAndEndOnTarget) {
    Node* out = addNode();
    Node* in = addNode();
    out->runAction(EaseElasticOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 1.0f));
    in->runAction(EaseBackIn::create(MoveTo::create(1.0f, Vec2(100, 0))));
    frames(30);
    // At half time the positions are the curve samples for 0.5 times 100: elastic-out has gone
    // past its target and back-in is still behind its start.
    EXPECT_NEAR(out->getPositionX(), 103.125, 1e-2);
    EXPECT_NEAR(in->getPositionX(), -8.76975, 1e-2);
    frames(30);
    EXPECT_FLOAT_EQ(out->getPositionX(), 100);
    EXPECT_FLOAT_EQ(in->getPositionX(), 100);
}

// --- call-backs that change their own node --------------------------------------------------

TEST_F(ActionsTest, ACallBackThatStopsAllActionsOfItsNodeEndsTheSequenceThere) {
    Node* n = addNode();
    std::vector<unsigned long> after, restarted;
    // Moves 1 unit a frame and never ends by itself, so its final position tells in which frame it
    // was stopped.
    n->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(60, 0))));
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                      n->stopAllActions();
                                      // Started after the stop, so it must survive it. It is added
                                      // during frame 30 and counts from frame 31, where its
                                      // one-frame delay ends.
                                      n->runAction(
                                          Sequence::create(DelayTime::create(kFrame), mark(restarted)));
                                  }),
                                  mark(after)));
    frames(60);
    // The sequence was stopped from inside its own call-back, so it must not go on to its next
    // step, even though that step is instant and due in the same frame.
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(restarted, (std::vector<unsigned long>{31}));
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallBackMayRemoveAndDestroyItsOwnNode) {
    // The probes' destructors write to these flags, so the flags have to outlive the nodes.
    bool goneA = false, goneB = false;
    auto* a = ProbeNode::create(&goneA);
    auto* b = ProbeNode::create(&goneB);
    scene->addChild(a);
    scene->addChild(b);
    std::vector<unsigned long> after;
    // The removal comes after six frames, while the sequence that asked for it is still being
    // stepped; the mark behind it must not run.
    a->runAction(Sequence::create(DelayTime::create(0.1f),
                                  CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                  mark(after)));
    // An endless second action on the same node: the total of 0 at the end can only be reached if
    // removal drops this one as well.
    a->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0))));
    b->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), mark(after)));
    frames(30);
    EXPECT_TRUE(goneA);
    EXPECT_TRUE(goneB);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(director->getActionManager()->totalActions(), 0u);
}

TEST_F(ActionsTest, ANodeRemovedDuringItsOwnActionStopsMovingAndIsFreed) {
    bool gone = false;
    auto* n = ProbeNode::create(&gone);
    scene->addChild(n);
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Removed without clean-up from inside its own sequence: the rest of that step may finish,
    // but nothing runs on it once it is off the stage, and it is freed with its actions.
    n->runAction(Sequence::create(DelayTime::create(0.25f), CallFuncN::create([](Node* self) {
                                      self->removeFromParentAndCleanup(false);
                                  }),
                                  MoveBy::create(1.0f, Vec2(0, 60))));
    // Removal falls in frame 15 of 30. Both moves would need longer than these 0.5 s, so a total
    // of 0 means they were dropped with the node and did not simply finish.
    frames(30);
    EXPECT_TRUE(gone);
    EXPECT_EQ(director->getActionManager()->totalActions(), 0u);
}

} // namespace
