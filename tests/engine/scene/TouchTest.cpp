// SPDX-License-Identifier: Apache-2.0
// Touch delivery: window to design points, menus claiming touches before layers, the order in
// which menus and items are asked, firing on release, transitions, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/transitions/TransitionScene.h"
#include "engine/StageTestSupport.h"

namespace {

using namespace engine;
using zbtest::RecordingLayer;
using Phase = TouchPhase;

/// An item of w x h design units centred on (x, y) that counts its activations.
MenuItem* makeItem(float x, float y, float w, float h, std::vector<std::string>& log,
                   const std::string& name) {
    auto* item = new MenuItem();
    item->autorelease();
    item->setContentSize(Size(w, h));
    item->setPosition(x, y);
    item->setName(name);
    // `name` is copied into the callback, but `log` is held by reference and must outlive the
    // item. Each activation appends the name, so the log shows the order of firing as well as the
    // number.
    item->setCallback([&log, name](Ref*) { log.push_back(name); });
    return item;
}

/// A menu whose origin is the scene's, so item positions are design points.
template <class... I> Menu* makeMenu(I*... items) {
    Menu* m = Menu::create(items...);
    m->setPosition(0, 0);
    return m;
}

class TouchTest : public zbtest::StageTest {
protected:
    std::vector<std::string> fired;
};

// --- window to design ------------------------------------------------------------------------

struct ViewCase {
    float frameW, frameH;
    Vec2 window, design;
    // GoogleTest finds this by argument-dependent lookup and prints a failing case as its window
    // size and point.
    friend void PrintTo(const ViewCase& c, std::ostream* os) {
        *os << c.frameW << "x" << c.frameH << " (" << c.window.x << "," << c.window.y << ")";
    }
};

class TouchViewTest : public TouchTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TouchViewTest, WindowPointsBecomeDesignPointsWithYUp) {
    const ViewCase& c = GetParam();
    setView(c.frameW, c.frameH);
    auto* layer = RecordingLayer::create();
    scene->addChild(layer);
    touch(Phase::Began, c.window.x, c.window.y);
    // An ASSERT, because the lines below read the first point.
    ASSERT_EQ(layer->points.size(), 1u);
    EXPECT_NEAR(layer->points[0].x, c.design.x, 1e-3);
    EXPECT_NEAR(layer->points[0].y, c.design.y, 1e-3);
    // The design size stays the same whatever the window measures.
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
}

// Each axis scales on its own, and y is counted from the other end. In a 1136 x 640 window y = 160
// lies 160 * 768 / 640 = 192 design units below the top, and 768 - 192 = 576.
INSTANTIATE_TEST_SUITE_P(Cases, TouchViewTest,
                         ::testing::Values(ViewCase{1024, 768, {0, 0}, {0, 768}},
                                           ViewCase{1024, 768, {1024, 768}, {1024, 0}},
                                           ViewCase{1024, 768, {100, 200}, {100, 568}},
                                           ViewCase{1136, 640, {0, 0}, {0, 768}},
                                           ViewCase{1136, 640, {568, 320}, {512, 384}},
                                           ViewCase{1136, 640, {1136, 160}, {1024, 576}},
                                           ViewCase{2048, 1536, {2048, 1536}, {1024, 0}},
                                           ViewCase{2048, 1536, {200, 400}, {100, 568}}));

// --- menus before layers ---------------------------------------------------------------------

TEST_F(TouchTest, AMenuSwallowsATouchThatBeginsOnItsItemAndTheLayerBelowNeverSeesIt) {
    auto* layer = RecordingLayer::create();
    scene->addChild(layer);
    scene->addChild(makeMenu(makeItem(100, 668, 100, 100, fired, "button")));
    // Window (100, 100) is design (100, 668): the button's centre.
    touch(Phase::Began, 100, 100);
    touch(Phase::Moved, 110, 110);
    touch(Phase::Ended, 110, 110);
    EXPECT_EQ(fired, (std::vector<std::string>{"button"}));
    EXPECT_TRUE(layer->phases.empty());
    // Design point (500, 268) is well outside the button, which spans 50 to 150 by 618 to 718, so
    // this touch goes to the layer.
    tap(500, 500);
    EXPECT_EQ(layer->phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TouchTest, TheMenuThatEnteredLastIsAskedFirst) {
    Menu* background = makeMenu(makeItem(512, 384, 1024, 768, fired, "background"));
    scene->addChild(background, 10); // drawn above, but entered first
    tap(300, 300);
    // Added later but with a lower z order than the background, so entering order and drawing
    // order point to different menus. The tap at (300, 300) is design (300, 468), the popup
    // button's centre.
    Menu* popup = makeMenu(makeItem(300, 468, 100, 100, fired, "popupButton"));
    scene->addChild(popup, 0);
    tap(300, 300);
    // Design (700, 668) misses the popup's only item, so the popup does not claim it and the
    // background menu is asked next.
    tap(700, 100);
    EXPECT_EQ(fired, (std::vector<std::string>{"background", "popupButton", "background"}));
}

TEST_F(TouchTest, WithinAMenuTheFirstItemAddedWins) {
    MenuItem* first = makeItem(300, 468, 200, 200, fired, "first");
    MenuItem* second = makeItem(350, 468, 200, 200, fired, "second");
    Menu* menu = makeMenu(first, second);
    first->setLocalZOrder(5); // drawing order does not decide
    scene->addChild(menu);
    MenuItem* third = makeItem(400, 468, 200, 200, fired, "third");
    // Added once the menu is already in the scene. Its place in the asking order comes from being
    // added last, not from its z order of -1.
    menu->addChild(third, -1);
    tap(320, 300); // inside first and second
    tap(380, 300); // inside all three
    tap(420, 300); // inside second and third
    tap(480, 300); // inside third only
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "first", "second", "third"}));
}

TEST_F(TouchTest, AnItemFiresOnReleaseInsideItNotWhenTheFingerLeavesIt) {
    auto* layer = RecordingLayer::create();
    scene->addChild(layer);
    MenuItem* item = makeItem(100, 668, 100, 100, fired, "button");
    scene->addChild(makeMenu(item));
    touch(Phase::Began, 100, 100);
    // The item looks selected from the moment the touch begins, although it fires only on release.
    EXPECT_TRUE(item->isSelected());
    touch(Phase::Moved, 400, 400); // leaves: nothing fires, the item lets go of its look
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(item->isSelected());
    touch(Phase::Ended, 400, 400);
    EXPECT_TRUE(fired.empty());

    touch(Phase::Began, 100, 100);
    touch(Phase::Moved, 400, 400);
    touch(Phase::Moved, 90, 90); // back inside before release
    // Design (90, 678) is inside the item again, so this release fires, and it does so once.
    touch(Phase::Ended, 90, 90);
    EXPECT_EQ(fired, (std::vector<std::string>{"button"}));
    EXPECT_TRUE(layer->phases.empty()); // a claimed touch stays the menu's while it moves out
}

struct NoClaimCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; what they need comes
    // in as arguments.
    void (*change)(Menu* menu, MenuItem* item);
    friend void PrintTo(const NoClaimCase& c, std::ostream* os) { *os << c.name; }
};

class TouchNoClaimTest : public TouchTest, public ::testing::WithParamInterface<NoClaimCase> {};

TEST_P(TouchNoClaimTest, TheTouchGoesToTheLayersAndNothingFires) {
    auto* layer = RecordingLayer::create();
    scene->addChild(layer);
    // Gives the hiddenParent case a node to hide that the layer does not hang under. Hiding the
    // scene itself would affect the layer too.
    Node* holder = Node::create();
    scene->addChild(holder);
    MenuItem* item = makeItem(100, 668, 100, 100, fired, "button");
    Menu* menu = makeMenu(item);
    holder->addChild(menu);
    // Applied once the menu is in the scene, so the dispatcher has to go by the state at the time
    // of the touch. The tap hits the item's centre, so only this change can keep the menu from
    // claiming it.
    GetParam().change(menu, item);
    tap(100, 100);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(layer->phases, (std::vector<std::string>{"began", "ended"}));
}

// The last argument turns each case's name into a test name, so the names must be unique and made
// of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchNoClaimTest,
    ::testing::Values(NoClaimCase{"disabledItem", [](Menu*, MenuItem* i) { i->setEnabled(false); }},
                      NoClaimCase{"hiddenItem", [](Menu*, MenuItem* i) { i->setVisible(false); }},
                      NoClaimCase{"disabledMenu", [](Menu* m, MenuItem*) { m->setEnabled(false); }},
                      NoClaimCase{"hiddenMenu", [](Menu* m, MenuItem*) { m->setVisible(false); }},
                      NoClaimCase{"hiddenParent",
                                  [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); }},
                      NoClaimCase{"removedItem", [](Menu*, MenuItem* i) { i->removeFromParent(); }},
                      NoClaimCase{"allItemsRemoved", [](Menu* m, MenuItem*) { m->removeAllChildren(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, AnItemCallBackMayRemoveItsMenu) {
    // Declared ahead of the item because the callback refers to it; it is assigned before any tap
    // can run the callback.
    Menu* menu = nullptr;
    MenuItem* item = makeItem(100, 668, 100, 100, fired, "button");
    // Replaces the callback from makeItem, so the log reads "close" and not "button".
    item->setCallback([&](Ref*) {
        fired.push_back("close");
        // The menu goes away while its own touch is still being delivered. The second tap then
        // finds no menu, so "close" is logged once.
        menu->removeFromParent();
    });
    menu = makeMenu(item);
    scene->addChild(menu);
    tap(100, 100);
    tap(100, 100);
    frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"close"}));
}

TEST_F(TouchTest, EveryLayerWithTouchOnGetsTheSetAndNoneConsumesIt) {
    auto* a = RecordingLayer::create("a");
    auto* b = RecordingLayer::create("b");
    auto* off = RecordingLayer::create("off");
    off->setTouchEnabled(false);
    scene->addChild(a);
    a->addChild(b); // nested layers are served too
    scene->addChild(off);
    // Both fingers go down in one call, and each listening layer must receive both points, even
    // though `a` is served as well as its child `b`.
    director->getTouchDispatcher()->handleTouches(Phase::Began, {{1, Vec2(10, 10)}, {2, Vec2(20, 20)}});
    EXPECT_EQ(a->points.size(), 2u);
    EXPECT_EQ(b->points.size(), 2u);
    EXPECT_TRUE(off->phases.empty());
}

TEST_F(TouchTest, FingersWhoseLiftIsNeverReportedAreCancelledOldestFirst) {
    std::vector<std::string> lines;
    trace::setSink([&](std::string_view ev, const nlohmann::json& f) {
        if (ev == "log") lines.push_back(f.value("text", ""));
    });
    auto* layer = RecordingLayer::create();
    scene->addChild(layer);
    MenuItem* item = makeItem(100, 668, 100, 100, fired, "button");
    scene->addChild(makeMenu(item));
    TouchDispatcher* dispatcher = director->getTouchDispatcher();
    // The first finger holds the button; then 20,000 more come down and none is lifted.
    constexpr int kDowns = 20000;
    touch(Phase::Began, 100, 100, 0);
    ASSERT_TRUE(item->isSelected());
    for (int id = 1; id <= kDowns; ++id)
        touch(Phase::Began, 500, 500, id);
    // Finger 0 and the 20,000 after it make 20,001 downs, and only kMaxFingers of them are still
    // followed.
    EXPECT_EQ(dispatcher->fingersDown(), TouchDispatcher::kMaxFingers);
    EXPECT_FALSE(item->isSelected()); // the button's finger was cancelled first
    auto count = [&](const char* phase) {
        return std::count(layer->phases.begin(), layer->phases.end(), phase);
    };
    // Every finger but the last ten is cancelled; the layer hears of all but the button's.
    EXPECT_EQ(count("cancelled"), kDowns - static_cast<long>(TouchDispatcher::kMaxFingers));
    // One line for the whole flood, not one for each cancelled finger.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("more than 10 fingers down"), std::string::npos) << lines[0];
    // The last ten are still followed and lift as any finger does; a cancelled one lifts nothing.
    for (int id = 0; id <= kDowns; ++id)
        touch(Phase::Ended, 500, 500, id);
    // Every id is lifted, but only the ten still followed reach the layer.
    EXPECT_EQ(count("ended"), static_cast<long>(TouchDispatcher::kMaxFingers));
    EXPECT_EQ(dispatcher->fingersDown(), 0u);
    EXPECT_TRUE(fired.empty());
    trace::setSink({});
}

// --- transitions and the back key ------------------------------------------------------------

TEST_F(TouchTest, NoTouchReachesAnyLayerWhileATransitionRuns) {
    auto* oldLayer = RecordingLayer::create("old");
    scene->addChild(oldLayer);
    Scene* next = Scene::create();
    auto* newLayer = RecordingLayer::create("new");
    next->addChild(newLayer);
    MenuItem* item = makeItem(100, 668, 100, 100, fired, "newButton");
    next->addChild(makeMenu(item));
    director->replaceScene(TransitionFade::create(1.0f, next));
    frames(1);
    ASSERT_TRUE(director->isInTransition());
    // One tap on open ground and one on the new scene's button, so layers and menus are both tried
    // during the transition. The tap after the next 30 frames tries again later in the same fade.
    tap(500, 500);
    tap(100, 100);
    director->getTouchDispatcher()->handleBackKey();
    frames(30);
    tap(500, 500);
    EXPECT_TRUE(oldLayer->phases.empty());
    EXPECT_TRUE(newLayer->phases.empty());
    EXPECT_TRUE(fired.empty());
    frames(40);
    ASSERT_FALSE(director->isInTransition());
    // With the transition over, the first tap reaches the new layer and the second is claimed by
    // the button, so the layer records a single began and ended pair.
    tap(500, 500);
    tap(100, 100);
    EXPECT_EQ(newLayer->phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(fired, (std::vector<std::string>{"newButton"}));
}

TEST_F(TouchTest, TheBackKeyGoesToEveryLayerWithBackKeyOn) {
    auto* a = RecordingLayer::create("a");
    auto* b = RecordingLayer::create("b");
    auto* off = RecordingLayer::create("off");
    Node* holder = Node::create();
    a->setBackKeyEnabled(true);
    b->setBackKeyEnabled(true);
    scene->addChild(a);
    scene->addChild(holder);
    // Nested under a plain node, so the back key has to be carried down the tree and not just to
    // the scene's own children.
    holder->addChild(b);
    scene->addChild(off);
    director->getTouchDispatcher()->handleBackKey();
    EXPECT_EQ(a->backKeys, 1);
    EXPECT_EQ(b->backKeys, 1);
    // This layer never had its back key switched on, so off is what a layer starts with.
    EXPECT_EQ(off->backKeys, 0);
}

} // namespace
