// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Layer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Supplies the full-window nodes and the touch point's flip to scene orientation, both relying on
// the director's window size. Layers and scenes read that size once, in init, so a later change of
// design resolution does not resize them. The band fill runs from a layer, which holds a reference
// to the sprite, through the scene, which asks its first child for it.
Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(m_view);
}

Layer::Layer() {
    m_anchor = Vec2(0.5f, 0.5f);
    m_ignoreAnchor = true;
}
Layer* Layer::create() {
    return createAutoreleased<Layer>();
}
bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}
void Layer::collectTextures(TextureUse& use) const {
    // Reports the sprite's picture as in use, since it may not be a child that a walk of the tree
    // would find.
    if (m_bandFill) m_bandFill->collectTextures(use);
}

void Layer::setBandFill(Sprite* sprite) {
    m_bandFill = RefPtr<Sprite>(sprite);
}
void Layer::describe(nlohmann::json& out) const {
    out["touch"] = m_touchEnabled;
    out["backKey"] = m_backKeyEnabled;
}

LayerColor* LayerColor::create(const Color3B& color, unsigned char opacity) {
    auto* l = new LayerColor();
    // init gives the layer its window size, which is the area draw fills.
    l->init();
    l->setColor(color);
    l->setOpacity(opacity);
    l->autorelease();
    return l;
}

Scene::Scene() {
    m_anchor = Vec2(0.5f, 0.5f);
    m_ignoreAnchor = true;
}
Scene* Scene::create() {
    return createAutoreleased<Scene>();
}
bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}
Sprite* Scene::getBandFill() const {
    // A scene without children has no band fill; checking first matters because front() on an
    // empty list is undefined.
    return getChildren().empty() ? nullptr : getChildren().front()->getBandFill();
}

void LayerColor::draw(DrawList& list, const AffineTransform& world, float opacity) const {
    // No picture: the renderer fills the quad with its white texel, tinted.
    DrawQuad& q = list.addRect(world, {0, 0, m_contentSize.width, m_contentSize.height});
    // Uses the opacity worked out by the scene walk, which already includes cascading parents, not
    // the layer's own value.
    q.r = m_color.r / 255.0f, q.g = m_color.g / 255.0f, q.b = m_color.b / 255.0f, q.a = opacity;
}

} // namespace engine
