// SPDX-License-Identifier: Apache-2.0
// Nodes: drawing order of children, bounding boxes under scale, rotation and anchor, space
// conversion through parents, and layers that ignore their anchor for position.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/StageTestSupport.h"

namespace {

using namespace engine;

// Checks how nodes order their children and how position, anchor, scale and rotation combine into
// boxes and into conversions between local and world space. Box cases come from a table that runs
// one parameterised test, while the other tests build one or two nodes by hand and compare points.
// The y axis points up and positive rotation turns clockwise, and the expected numbers rest on
// both.
class NodeTest : public zbtest::StageTest {};

// Reads the names in the order in which the parent keeps its children, which is the order under
// test.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

// --- children --------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndReorderMovesThem) {
    Node* parent = addNode();
    for (auto [name, z] :
         std::vector<std::pair<const char*, int>>{{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}})
        parent->addChild(Node::create(), z, name);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // A child moved to a z that others already have goes behind them as if it had just arrived, so
    // "d" lands after "a" and "c".
    parent->reorderChild(parent->getChildByName("d"), 1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    parent->getChildByName("c")->setLocalZOrder(-5);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"c", "b", "e", "a", "d"}));
    parent->removeChild(parent->getChildByName("e"));
    // With "e" gone, the new child joins "b" at z 0 and comes after it, still ahead of those at z
    // 1.
    parent->addChild(Node::create(), 0, "f");
    EXPECT_EQ(names(parent), (std::vector<std::string>{"c", "b", "f", "a", "d"}));
}

// --- geometry --------------------------------------------------------------------------------

struct BoxCase {
    // Also used as the test's name suffix, so it must be unique in the table and consist of
    // letters, digits or underscores.
    const char* name;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    // Given as x, y, width and height in the parent's space.
    Rect expected;
};

// Joins the stage fixture with the table, so that a test body has both a running scene and one
// case.
class NodeBoxTest : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(NodeBoxTest, BoundingBoxIsTheTransformedContentInTheParentsSpace) {
    const BoxCase& c = GetParam();
    Node* n = addNode();
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 1e-3);
    EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 1e-3);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
}

// Some cases traced: "unevenScale" hangs from its top edge at y 0, and 50 * 3 makes it reach down
// to -150. "halfTurnAboutCorner" covers -100 to 0 before the turn and 0 to 100 after it.
// "eighthTurnScaled" is a square with sides of 200, so on its corner it is as wide as its
// diagonal, 282.84. "mirrored" flips the height downwards from y 10 to -40, and the box still has
// a positive height.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeBoxTest,
    ::testing::Values(
        BoxCase{"plain", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"centred", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"scaledAboutAnchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, 2, 2, 0, {100, 50, 200, 100}},
        BoxCase{"unevenScale", {100, 50}, {0, 1}, {0, 0}, 0.5f, 3, 0, {0, -150, 50, 150}},
        BoxCase{"quarterTurn", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 90, {175, 50, 50, 100}},
        BoxCase{"halfTurnAboutCorner", {100, 50}, {1, 1}, {0, 0}, 1, 1, 180, {0, 0, 100, 50}},
        BoxCase{"eighthTurnScaled",
                {100, 100},
                {0.5f, 0.5f},
                {0, 0},
                2,
                2,
                45,
                {-141.4214f, -141.4214f, 282.8427f, 282.8427f}},
        BoxCase{"mirrored", {100, 50}, {0, 0}, {10, 10}, 1, -1, 0, {10, -40, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, RotationIsClockwiseOnScreen) {
    Node* n = addNode();
    n->setRotation(90);
    Vec2 p = n->convertToWorldSpace(Vec2(10, 0));
    // The point 10 units to the right ends up 10 units below the origin, which is a clockwise
    // quarter turn with y pointing up.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, ConvertToNodeSpaceGoesThroughEveryParent) {
    Node* parent = addNode();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    parent->addChild(child);
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(10, 10);
    child->setRotation(90);
    // The child's origin sits at parent (10,10), world (120,120); its x axis points down.
    struct {
        // The last case by hand: local (40, -10) turns clockwise into (-10, -40), the parent's
        // scale makes that (-20, -80), and added to the child's origin at (120, 120) it gives
        // (100, 40).
        Vec2 world, local;
    } cases[] = {{{120, 120}, {0, 0}}, {{120, 100}, {10, 0}}, {{140, 120}, {0, 10}}, {{100, 40}, {40, -10}}};
    for (auto& c : cases) {
        Vec2 local = child->convertToNodeSpace(c.world);
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.world.x << "," << c.world.y;
        Vec2 back = child->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, c.world.x, 1e-3);
        EXPECT_NEAR(back.y, c.world.y, 1e-3);
    }
    // The far corner (40, 20) turns into (20, -40) and doubles to (40, -80), so the box reaches
    // from 120 to 160 in x and from 40 to 120 in y.
    Rect box = child->getWorldBoundingBox();
    EXPECT_NEAR(box.getMinX(), 120, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 160, 1e-3);
    EXPECT_NEAR(box.getMinY(), 40, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 120, 1e-3);
}

TEST_F(NodeTest, TransformFollowsChangesMadeAfterItWasRead) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(5, 5);
    // Reading the position here matters: a transform remembered from this call has to be renewed
    // after the changes below.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(5, 5));
    parent->setPosition(100, 0);
    child->setScale(3);
    // The point (1, 1) is scaled to (3, 3), moved by (5, 5) to (8, 8) and then by the parent to
    // (108, 8).
    EXPECT_EQ(child->convertToWorldSpace(Vec2(1, 1)), Vec2(108, 8));
}

// --- layers ----------------------------------------------------------------------------------

TEST_F(NodeTest, LayersIgnoreTheirAnchorForPositionButScaleAboutIt) {
    Layer* plain = Layer::create();
    scene->addChild(plain);
    Rect box = plain->getWorldBoundingBox();
    EXPECT_EQ(box.origin, Vec2(0, 0));
    EXPECT_EQ(box.size, Size(1024, 768));

    Layer* top = Layer::create();
    scene->addChild(top);
    // An ordinary node would now hang from the origin by the middle of its top edge. The layer
    // stays in place, and the anchor serves only as the fixed point of the scaling, so the top
    // remains at 768 and the bottom rises to 76.8.
    top->setAnchorPoint(Vec2(0.5f, 1));
    top->setScaleY(0.9f);
    box = top->getWorldBoundingBox();
    EXPECT_NEAR(box.getMaxY(), 768, 1e-3);
    EXPECT_NEAR(box.getMinY(), 768 - 0.9f * 768, 1e-3);
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 1024, 1e-3);

    top->setPosition(0, -100); // the position moves the origin, whatever the anchor
    // The top edge goes from 768 down to 668, the full 100 units, because the move is applied
    // after the scaling and is not scaled itself.
    EXPECT_NEAR(top->getWorldBoundingBox().getMaxY(), 668, 1e-3);
}

} // namespace
