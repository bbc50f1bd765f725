// SPDX-License-Identifier: Apache-2.0
// The director's frame: scheduler, then the pending scene change, then the pool drain; scene
// replacement with and without a fade, and call-backs that replace the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/transitions/TransitionScene.h"
#include "engine/StageTestSupport.h"

namespace {

using namespace engine;
using zbtest::kFrame;
using zbtest::ProbeNode;

// Steps the director frame by frame and checks when a requested scene change takes effect, which
// scene gets its timers and actions meanwhile, and when the old scene is freed. The tests put
// probe nodes into scenes; a probe counts how often it enters and exits and sets a flag when it is
// destroyed, while a timer on it counts the frames its scene has run. A replacement is a request
// that waits for the scene-change step after timers and actions, so a new scene gets its first
// tick one frame later.
class DirectorTest : public zbtest::StageTest {
protected:
    /// A scene holding one probe node (named `name`) that counts frames through a timer.
    Scene* makeScene(const std::string& name, ProbeNode** probe, int* ticks, bool* destroyed = nullptr) {
        // The test does not own the scene returned here. One that is handed to the director in a
        // later frame has to be retained until then, since the pool drains at the end of each
        // frame.
        Scene* s = Scene::create();
        *probe = ProbeNode::create(destroyed);
        (*probe)->setName(name);
        s->addChild(*probe);
        (*probe)->schedule([ticks](float) { ++*ticks; }, "tick");
        return s;
    }
    std::vector<std::string> events;
};

TEST_F(DirectorTest, AFrameRunsTimersThenActionsThenTheSceneChangeThenDrainsThePool) {
    ProbeNode* incoming = nullptr;
    int incomingTicks = 0;
    Scene* next = makeScene("next", &incoming, &incomingTicks);
    next->retain();
    Node* n = addNode();
    Scene* seenByAction = nullptr;
    // With a delay of 0 the timer fires in the next scheduler step, so the request is made before
    // the action of the same frame runs.
    n->scheduleOnce(
        [&](float) {
            events.push_back("timer");
            director->replaceScene(next);
            Node::create(); // autoreleased during the frame, gone once it ends
        },
        0, "t");
    n->runAction(CallFunc::create([&] {
        events.push_back("action");
        seenByAction = director->getRunningScene();
        // The probe has not entered yet although the timer has already asked for its scene, which
        // shows that the request waits.
        events.push_back(incoming->enters ? "entered" : "not yet");
    }));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"timer", "action", "not yet"}));
    EXPECT_EQ(seenByAction, scene);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(incoming->enters, 1);
    EXPECT_EQ(incomingTicks, 0); // entered after this frame's scheduler step
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    frames(1);
    EXPECT_EQ(incomingTicks, 1);
    next->release();
}

// The request is made between two frames, as from a touch handler, outside the timers and actions.
TEST_F(DirectorTest, ReplaceSceneFromATouchHandlerWaitsForTheSceneChangeStep) {
    bool oldGone = false;
    auto* old = ProbeNode::create(&oldGone);
    scene->addChild(old);
    int oldTicks = 0;
    old->schedule([&](float) { ++oldTicks; }, "tick");
    ProbeNode* incoming = nullptr;
    int ticks = 0;
    Scene* next = makeScene("next", &incoming, &ticks);
    director->replaceScene(next);
    EXPECT_EQ(director->getRunningScene(), scene);
    frames(1);
    EXPECT_EQ(oldTicks, 1); // the old scene still had this frame's scheduler step
    EXPECT_EQ(director->getRunningScene(), next);
    // Nothing else holds the old scene, so it is freed within the frame that replaces it.
    EXPECT_TRUE(oldGone);
    frames(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(DirectorTest, AFadesIncomingSceneRunsFromTheStartAndTakesOverAtTheEnd) {
    bool oldGone = false;
    auto* old = ProbeNode::create(&oldGone);
    scene->addChild(old);
    ProbeNode* incoming = nullptr;
    int ticks = 0;
    bool incomingGone = false;
    Scene* next = makeScene("next", &incoming, &ticks, &incomingGone);
    // Frame numbers at which the incoming scene's delayed action ran.
    std::vector<unsigned long> incomingAction;
    incoming->runAction(Sequence::create(DelayTime::create(0.25f),
                                         CallFunc::create([&] { incomingAction.push_back(frameNo()); })));
    // A fade of 1 s takes 60 frames, so the 20 frames checked first lie well inside it, and the 40
    // after them reach its end.
    director->replaceScene(TransitionFade::create(1.0f, next));
    frames(1); // the transition begins in this frame's scene-change step
    EXPECT_TRUE(director->isInTransition());
    EXPECT_EQ(incoming->enters, 1);
    EXPECT_TRUE(incoming->isRunning());
    frames(20);
    EXPECT_EQ(ticks, 20);
    // The incoming scene starts at the end of frame 1, and its delay of 0.25 s takes 15 frames, so
    // the call comes on frame 16.
    EXPECT_EQ(incomingAction, (std::vector<unsigned long>{16}));
    EXPECT_FALSE(oldGone); // the outgoing scene is shown until the fade ends
    frames(40);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(incomingGone);
    EXPECT_EQ(incoming->enters, 1); // handed over, not entered again
    EXPECT_EQ(incoming->exits, 0);
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_TRUE(next->isVisible());
    frames(10);
    // 20 + 40 + 10 frames give 70 ticks: the handover at the end of the fade neither drops a tick
    // nor adds one.
    EXPECT_EQ(ticks, 70);
}

TEST_F(DirectorTest, CallBacksMayReplaceTheSceneTheyRunIn) {
    bool gone = false;
    auto* self = ProbeNode::create(&gone);
    scene->addChild(self);
    ProbeNode* incoming = nullptr;
    int ticks = 0;
    Scene* fromAction = makeScene("fromAction", &incoming, &ticks);
    // The action asks for this scene only after 0.1 s, several pool drains later, so the test
    // holds a reference until the fade has been given the scene.
    fromAction->retain();
    self->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         director->replaceScene(TransitionFade::create(0.5f, fromAction));
                                         fromAction->release();
                                     }),
                                     CallFunc::create([&] { events.push_back("same frame"); }),
                                     DelayTime::create(1.0f),
                                     CallFunc::create([&] { events.push_back("late"); })));
    self->schedule([&](float) { events.push_back("old tick"); }, 0.05f, "t");
    frames(60);
    EXPECT_EQ(director->getRunningScene(), fromAction);
    EXPECT_TRUE(gone);
    // The sequence goes on to its next instant action in the same frame, even though the one
    // before it has just asked for another scene.
    EXPECT_EQ(std::count(events.begin(), events.end(), "same frame"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "late"), 0);

    // A timer of the new scene replaces it again, with no transition.
    ProbeNode* third = nullptr;
    int thirdTicks = 0;
    Scene* last = makeScene("last", &third, &thirdTicks);
    last->retain();
    incoming->scheduleOnce(
        [&](float) {
            director->replaceScene(last);
            last->release();
        },
        0, "go");
    frames(3);
    EXPECT_EQ(director->getRunningScene(), last);
    // The first of the three frames runs the timer and ends with the change, so the last scene
    // gets its ticks in the other two.
    EXPECT_EQ(thirdTicks, 2);
}

TEST_F(DirectorTest, ShuttingDownMidTransitionFreesBothScenes) {
    bool oldGone = false, newGone = false;
    scene->addChild(ProbeNode::create(&oldGone));
    ProbeNode* incoming = nullptr;
    int ticks = 0;
    Scene* next = makeScene("next", &incoming, &ticks, &newGone);
    director->replaceScene(TransitionFade::create(1.0f, next));
    // Ten frames are far short of the 60 the fade needs, so at this point both scenes are alive
    // and have to be released by the director's destruction.
    frames(10);
    Director::destroyInstance();
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(newGone);
    director = Director::getInstance(); // TearDown destroys this fresh one
}

} // namespace
