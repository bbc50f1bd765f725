// SPDX-License-Identifier: Apache-2.0
// The scheduler: firing order, the keep-the-first-delay rule, repeat counts, timers that change
// the timer list from inside a call, and timers of nodes that are off the stage or gone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/StageTestSupport.h"

namespace {

using engine::Node;
using zbtest::kFrame;
using zbtest::ProbeNode;

class SchedulerTest : public zbtest::StageTest {
protected:
    /// A callback that records the frame it runs in.
    engine::TimerCallback recordFrame(std::vector<unsigned long>& into) {
        return [this, &into](float) { into.push_back(frameNo()); };
    }
};

// --- order and rescheduling ------------------------------------------------------------------

TEST_F(SchedulerTest, TimersOfATargetFireInTheOrderTheyWereScheduled) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> calls;
    // The keys are not in alphabetical order, so a timer list sorted by key would fail here. The
    // key is captured by value because the loop variable ends before the timers run.
    for (const char* key : {"zeta", "alpha", "mid"})
        a->schedule([&calls, key](float) { calls.push_back(std::string("a.") + key); }, key);
    b->schedule([&calls](float) { calls.push_back("b.only"); }, "only");
    // Scheduled on a after b's timer, so it must fire after b.only: the order runs across targets
    // and is not grouped by node.
    a->schedule([&calls](float) { calls.push_back("a.last"); }, "last");
    frames(2);
    std::vector<std::string> one = {"a.zeta", "a.alpha", "a.mid", "b.only", "a.last"};
    std::vector<std::string> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(calls, expected);
}

TEST_F(SchedulerTest, EveryFrameTimersReceiveTheFramesTime) {
    Node* n = addNode();
    std::vector<float> got;
    n->schedule([&got](float dt) { got.push_back(dt); }, "tick");
    frames(2);
    frames(1, 0.5f);
    EXPECT_EQ(got, (std::vector<float>{kFrame, kFrame, 0.5f}));
}

TEST_F(SchedulerTest, SchedulingAPendingKeyKeepsTheTimerAndItsFirstDelayButTakesTheNewInterval) {
    Node* n = addNode();
    std::vector<unsigned long> fired;
    n->schedule(recordFrame(fired), 1.0f, engine::kRepeatForever, 0.5f, "tick");
    frames(10);
    // Asked again with another delay: the pending 0.5 s delay stays; the interval becomes 0.25 s.
    n->schedule(recordFrame(fired), 0.25f, engine::kRepeatForever, 5.0f, "tick");
    frames(50);
    // The first call comes at 0.5 s, frame 30, then one every 0.25 s, 15 frames. With the new 5 s
    // delay nothing would fire in these 60 frames, and with the old 1 s interval the second call
    // would come at frame 90.
    EXPECT_EQ(fired, (std::vector<unsigned long>{30, 45, 60}));
    EXPECT_EQ(director->getScheduler()->timerCount(), 1u);
}

TEST_F(SchedulerTest, ScheduleOnceOfAPendingKeyDoesNotRestartIt) {
    Node* n = addNode();
    std::vector<unsigned long> fired;
    n->scheduleOnce(recordFrame(fired), 2.0f, "once");
    frames(60);
    n->scheduleOnce(recordFrame(fired), 2.0f, "once");
    frames(200);
    // Two seconds from the first request is frame 120. A restart at frame 60 would give 180, and a
    // second timer would add another entry; both would show within the 260 frames stepped.
    EXPECT_EQ(fired, (std::vector<unsigned long>{120}));
}

// --- repeat counts ---------------------------------------------------------------------------

struct RepeatCase {
    const char* name;
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
    float interval;
    // Calls after the first one: 3 gives four calls in all, 0 a single one.
    unsigned repeat;
    // With 0 the first call waits one interval instead, or comes on the next frame when the
    // interval is 0 too.
    float delay;
    std::vector<unsigned long> frames;
};

class SchedulerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SchedulerRepeatTest, FiresAfterTheDelayThenRepeatMoreTimes) {
    const RepeatCase& c = GetParam();
    Node* n = addNode();
    std::vector<unsigned long> fired;
    n->schedule(recordFrame(fired), c.interval, c.repeat, c.delay, "t");
    frames(150);
    EXPECT_EQ(fired, c.frames);
    // A timer with a finite count leaves the list after its last call; the endless one is still
    // there.
    EXPECT_EQ(n->isScheduled("t"), c.repeat == engine::kRepeatForever);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerRepeatTest,
    ::testing::Values(RepeatCase{"oneShot", 0, 0, 0.5f, {30}}, RepeatCase{"oneShotNoDelay", 0, 0, 0, {1}},
                      RepeatCase{"everyFrameFourTimes", 0, 3, 0, {1, 2, 3, 4}},
                      RepeatCase{"intervalThreeTimes", 0.25f, 2, 0, {15, 30, 45}},
                      RepeatCase{"delayThenInterval", 0.25f, 1, 1.0f, {60, 75}},
                      RepeatCase{"forever", 0.5f, engine::kRepeatForever, 0, {30, 60, 90, 120, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- timers that change the timer list -------------------------------------------------------

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndScheduleAnotherThatStartsCountingNextFrame) {
    Node* n = addNode();
    std::vector<unsigned long> selfFired, laterFired, victimFired;
    n->schedule(
        [&](float) {
            selfFired.push_back(frameNo());
            if (selfFired.size() == 3) {
                // The running callback goes on using its captures after this, so the scheduler has
                // to keep the callback alive until the call returns.
                n->unschedule("self");
                n->unschedule("victim"); // scheduled after this one: must not fire this frame
                // Created during the scheduler step: two frames of counting from frame 4.
                n->scheduleOnce(recordFrame(laterFired), 2 * kFrame, "later");
            }
        },
        "self");
    n->schedule([&](float) { victimFired.push_back(frameNo()); }, "victim");
    frames(10);
    EXPECT_EQ(selfFired, (std::vector<unsigned long>{1, 2, 3}));
    EXPECT_EQ(victimFired, (std::vector<unsigned long>{1, 2}));
    EXPECT_EQ(laterFired, (std::vector<unsigned long>{5}));
    EXPECT_EQ(director->getScheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, AOneShotMayScheduleItsOwnKeyAgainFromItsCall) {
    Node* n = addNode();
    std::vector<unsigned long> fired;
    std::function<void(float)> again = [&](float) {
        fired.push_back(frameNo());
        // The finished one-shot must no longer count as pending here, or the rule that a pending
        // key keeps its timer would swallow the new request. The size check ends the chain after
        // three calls.
        if (fired.size() < 3) n->scheduleOnce(again, 10 * kFrame, "again");
    };
    n->scheduleOnce(again, 10 * kFrame, "again");
    frames(60);
    EXPECT_EQ(fired, (std::vector<unsigned long>{10, 20, 30}));
}

TEST_F(SchedulerTest, UnscheduleAllCallbacksFromInsideACallStopsEveryTimerOfTheTarget) {
    Node* n = addNode();
    Node* other = addNode();
    int first = 0, second = 0, others = 0;
    n->schedule(
        [&](float) {
            ++first;
            n->unscheduleAllCallbacks();
        },
        "first");
    n->schedule([&](float) { ++second; }, "second");
    other->schedule([&](float) { ++others; }, "other");
    frames(5);
    EXPECT_EQ(first, 1);
    // The second timer comes later in the list, so it is cancelled before its turn even on the
    // first frame.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(others, 5);
}

// --- stage and lifetime ----------------------------------------------------------------------

TEST_F(SchedulerTest, TimersAndActionsOfANodeOffTheStageWaitUntilItEnters) {
    engine::RefPtr<Node> n(Node::create());
    std::vector<unsigned long> fired;
    n->scheduleOnce(recordFrame(fired), 0.5f, "once");
    n->runAction(engine::MoveBy::create(0.5f, engine::Vec2(60, 0)));
    frames(60);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(n->getPosition(), engine::Vec2(0, 0));
    scene->addChild(n.get());
    frames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    frames(15);
    // The node entered after frame 60 and the 0.5 s are counted from there: 60 + 30 = 90. Time
    // spent off the stage counts for nothing.
    EXPECT_EQ(fired, (std::vector<unsigned long>{90}));
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(SchedulerTest, ARemovedNodesTimersAndActionsStopWithItAndDoNotResume) {
    engine::RefPtr<Node> n(addNode());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    frames(10);
    n->removeFromParent();
    float x = n->getPositionX();
    frames(10);
    EXPECT_EQ(ticks, 10);
    // Removal cancels the timer rather than pausing it, unlike the wait of a node that has not
    // entered yet, so adding the node again below brings nothing back.
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    scene->addChild(n.get());
    frames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_FLOAT_EQ(n->getPositionX(), x);
}

TEST_F(SchedulerTest, NodesDestroyedWithTimersPendingLeaveNothingBehind) {
    bool goneA = false, goneB = false;
    int fired = 0;
    auto* a = ProbeNode::create(&goneA);
    auto* b = ProbeNode::create(&goneB);
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleOnce([&](float) { ++fired; }, 0.5f, "once");
    b->schedule([&](float) { ++fired; }, 0.1f, "often");
    b->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.2f, engine::Vec2(1, 0))));
    // Three frames are 0.05 s, short of the first calls at 0.5 s and 0.1 s, so both timers are
    // still pending at removal.
    frames(3);
    a->removeFromParent();                // with clean-up
    b->removeFromParentAndCleanup(false); // without: destruction must cancel them
    // Both nodes are destroyed at once, so neither a pending timer nor a running action may hold
    // its node.
    EXPECT_TRUE(goneA);
    EXPECT_TRUE(goneB);
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director->getActionManager()->totalActions(), 0u);
}

TEST_F(SchedulerTest, ATimerMayRemoveAndDestroyItsOwnNode) {
    bool gone = false;
    auto* n = ProbeNode::create(&gone);
    scene->addChild(n);
    int after = 0;
    std::string nameAfterRemoval;
    n->setName("probe");
    n->schedule(
        [n, &nameAfterRemoval](float) {
            n->removeFromParent();
            nameAfterRemoval = n->getName(); // still alive until its call returns
        },
        "suicide");
    engine::AutoreleasePool::getInstance().drain(); // only the scene holds it now
    n->schedule([&](float) { ++after; }, "after");
    frames(3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(nameAfterRemoval, "probe");
}

TEST_F(SchedulerTest, TimersWithoutATargetLeftAtShutdownAreFreed) {
    // Run under the leak checker: the director's teardown must free pending timers.
    int fired = 0;
    // With no delay the first call is due after one 10 s interval, so the timer is still pending
    // when the test ends. The callback refers to a local that is gone by then: teardown may free
    // it but must not call it.
    director->getScheduler()->schedule([&](float) { ++fired; }, nullptr, 10.0f, engine::kRepeatForever, 0,
                                       "global");
    frames(2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(director->getScheduler()->isScheduled("global", nullptr));
}

} // namespace
