// SPDX-License-Identifier: Apache-2.0
// The draw list: the scene walk's order, and the quads each kind of node adds for itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/StageTestSupport.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/transitions/TransitionScene.h"

namespace {

using engine::DrawList;
using engine::DrawQuad;

// Builds small node trees, walks them into a draw list and compares the resulting quads with the
// expected order, corners, picture part, opacity and texture. One helper makes sprites that can be
// told apart by the file name of their texture, and another clears the fixture's list and walks a
// tree from an identity transform at full opacity. The tests with a fade let the director start it
// first and then set the incoming scene's visibility by hand, so that they do not depend on how
// far the fade has come.
class DrawListTest : public zbtest::StageTest {
protected:
    // A sprite whose 0 x 0 picture is missing still has a texture; its size is set by hand.
    engine::Sprite* sprite(engine::Node* parent, float w, float h, int z = 0, const std::string& name = "") {
        // The name becomes part of the file name, and that is how the tests recognise a sprite's
        // quad in the list.
        auto* s = engine::Sprite::create("missing-" + name + ".png");
        s->setContentSize({w, h});
        // With the anchor in the corner, the sprite's position is its lower left corner.
        s->setAnchorPoint({0, 0});
        s->setName(name);
        parent->addChild(s, z);
        return s;
    }
    const std::vector<DrawQuad>& walk(engine::Node* root) {
        // The list is shared by all walks of a test, so the quads of the walk before are dropped
        // first. The returned reference shows the new contents after another walk, so a result
        // must be used before walking again.
        m_list.clear();
        m_list.visit(root, engine::AffineTransform{}, 1.0f, false);
        return m_list.quads();
    }
    DrawList m_list;
};

TEST_F(DrawListTest, NodesAddTheirQuadsInDrawingOrder) {
    // Children below zero, then the parent, then the rest; hidden subtrees add nothing.
    auto* parent = sprite(scene, 10, 10, 0, "parent");
    // Added first but with the highest z, so arrival order alone would put it in the wrong place.
    sprite(parent, 1, 1, 2, "late");
    sprite(parent, 2, 2, -1, "early");
    auto* hidden = sprite(parent, 3, 3, 1, "hidden");
    hidden->setVisible(false);
    // Visible itself; it is left out because its parent is hidden.
    sprite(hidden, 4, 4, 0, "under-hidden");
    const auto& quads = walk(scene);
    // Four would mean that the hidden sprite or its child got in. The assertion also guards the
    // indexing below.
    ASSERT_EQ(quads.size(), 3u);
    const char* order[] = {"missing-early.png", "missing-parent.png", "missing-late.png"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(quads[i].texture->getFileName(), order[i]);
}

TEST_F(DrawListTest, EachKindOfNodeDescribesItsQuad) {
    struct Case {
        const char* name;
        engine::Node* node;
        // Expected: the quad's corners BL and TR, its picture part, and what it shows.
        engine::Vec2 bl, tr;
        float u0, v0, u1, v1;
        bool picture, text;
    };
    // A 20 x 10 sprite centred on (100, 100) covers 90 to 110 and 95 to 105. The flip leaves the
    // corners where they are and swaps the horizontal picture range, so u runs from 1 to 0.
    auto* flipped = engine::Sprite::create("f.png");
    flipped->setContentSize({20, 10});
    flipped->setFlippedX(true);
    flipped->setPosition(100, 100); // anchored at its centre
    auto* colour = engine::LayerColor::create({10, 20, 30}, 255);
    colour->setContentSize({50, 40});
    auto* label = engine::Label::createWithSystemFont("Zumbalo", "Arial", 20);
    label->setAnchorPoint({0, 0});
    auto* barSprite = engine::Sprite::create("bar.png");
    barSprite->setContentSize({40, 20});
    auto* bar = engine::ProgressTimer::create(barSprite);
    bar->setContentSize({40, 20});
    bar->setAnchorPoint({0, 0});
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate in x alone make the bar grow from left to
    // right at full height. At 25 percent, 40 units of width become 10 and u ends at 0.25.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    // The label's size depends on the font, so it is read from the label instead of being written
    // into the table.
    engine::Size labelSize = label->getContentSize();
    Case cases[] = {
        {"flipped sprite", flipped, {90, 95}, {110, 105}, 1, 0, 0, 1, true, false},
        {"colour layer", colour, {0, 0}, {50, 40}, 0, 0, 1, 1, false, false},
        {"label", label, {0, 0}, {labelSize.width, labelSize.height}, 0, 0, 1, 1, false, true},
        {"bar at a quarter", bar, {0, 0}, {10, 20}, 0, 0, 0.25f, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root for each case holds just the one node, so the single quad must be that
        // node's own. The walk needs no running scene.
        engine::Scene* root = engine::Scene::create();
        root->addChild(c.node);
        const auto& quads = walk(root);
        ASSERT_EQ(quads.size(), 1u);
        const DrawQuad& q = quads[0];
        // Corner 0 is the lower left and corner 2 the upper right.
        EXPECT_FLOAT_EQ(q.corners[0].x, c.bl.x);
        EXPECT_FLOAT_EQ(q.corners[0].y, c.bl.y);
        EXPECT_FLOAT_EQ(q.corners[2].x, c.tr.x);
        EXPECT_FLOAT_EQ(q.corners[2].y, c.tr.y);
        EXPECT_FLOAT_EQ(q.u0, c.u0);
        EXPECT_FLOAT_EQ(q.v0, c.v0);
        EXPECT_FLOAT_EQ(q.u1, c.u1);
        EXPECT_FLOAT_EQ(q.v1, c.v1);
        // A colour layer has neither texture nor text, and a label has text but no texture.
        EXPECT_EQ(q.texture != nullptr, c.picture);
        EXPECT_EQ(q.text != nullptr, c.text);
    }
}

TEST_F(DrawListTest, OpacityCascadesOnlyWhereAParentAsksForIt) {
    auto* parent = engine::Node::create();
    parent->setOpacity(128);
    scene->addChild(parent);
    auto* child = sprite(parent, 1, 1);
    // Full opacity on the child means that anything below 1 in the quad comes from the parent.
    // With the cascade on, that is 128 / 255, about 0.5.
    child->setOpacity(255);
    struct {
        bool cascade;
        float alpha;
    } cases[] = {{false, 1.0f}, {true, 128 / 255.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cascade);
        parent->setCascadeOpacityEnabled(c.cascade);
        const auto& quads = walk(scene);
        // The parent is a plain node and adds no quad, so the only one is the child's.
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].a, c.alpha);
    }
}

TEST_F(DrawListTest, ATransitionDrawsTheOutgoingSceneUnderTheIncomingOne) {
    sprite(scene, 1, 1, 0, "out");
    engine::Scene* next = engine::Scene::create();
    sprite(next, 1, 1, 0, "in");
    auto* fade = engine::TransitionFade::create(1.0f, next);
    director->replaceScene(fade);
    // The first frame puts the fade in place at its end, and the second runs inside it.
    frames(2);
    ASSERT_EQ(director->getRunningScene(), fade);
    next->setVisible(true); // the fade shows it only from its middle on
    std::vector<std::string> files;
    // Quads without a texture are passed over, which leaves the two sprites. The outgoing one has
    // to come first, as later quads are drawn on top.
    for (const DrawQuad& q : walk(fade))
        if (q.texture) files.push_back(q.texture->getFileName());
    EXPECT_EQ(files, (std::vector<std::string>{"missing-out.png", "missing-in.png"}));
}

TEST_F(DrawListTest, TheScreenOnShowNamesTheBandFill) {
    // The scene's first layer names it; during a transition, whichever scene is visible.
    engine::Layer* outLayer = engine::Layer::create();
    scene->addChild(outLayer);
    engine::Sprite* outFill = sprite(outLayer, 4, 4, 0, "outFill");
    outLayer->setBandFill(outFill);
    engine::Scene* next = engine::Scene::create();
    engine::Layer* inLayer = engine::Layer::create();
    next->addChild(inLayer);
    engine::Sprite* inFill = sprite(inLayer, 4, 4, 0, "inFill");
    inLayer->setBandFill(inFill);
    EXPECT_EQ(scene->getBandFill(), outFill);
    // A scene without a layer has nothing to name its fill, so callers must expect null.
    EXPECT_EQ(engine::Scene::create()->getBandFill(), nullptr) << "a scene without a layer";

    auto* fade = engine::TransitionFade::create(1.0f, next);
    director->replaceScene(fade);
    frames(2);
    ASSERT_EQ(director->getRunningScene(), fade);
    // Visibility is set by hand in both directions: while the incoming scene is hidden the fill
    // comes from the outgoing one, and as soon as it is visible its own fill takes over.
    next->setVisible(false);
    EXPECT_EQ(fade->getBandFill(), outFill);
    next->setVisible(true);
    EXPECT_EQ(fade->getBandFill(), inFill);
}

} // namespace
