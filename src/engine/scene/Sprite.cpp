// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Sprite.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/DrawList.h"

namespace engine {

// The centre anchor makes a sprite sit, turn and scale about its middle.
Sprite::Sprite() {
    m_anchor = Vec2(0.5f, 0.5f);
}
Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}
Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(file);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    // The new texture is retained before the old one is released, so the order also holds when
    // both are the same object.
    tex->retain();
    if (m_texture) m_texture->release();
    m_texture = tex;
    m_file = file;
    setContentSize(tex->getContentSize());
}

void Sprite::describe(nlohmann::json& out) const {
    out["image"] = m_file;
}

void Sprite::draw(DrawList& list, const AffineTransform& world, float opacity) const {
    if (!m_texture) return;
    DrawQuad& q = list.addRect(world, {0, 0, m_contentSize.width, m_contentSize.height});
    q.texture = m_texture;
    // Flipping swaps texture coordinates only, so the rectangle and the content size stay as they
    // were.
    if (m_flipX) std::swap(q.u0, q.u1);
    if (m_flipY) std::swap(q.v0, q.v1);
    // Colour channels go from 0..255 to 0..1, so 51 becomes 0.2.
    q.r = m_color.r / 255.0f, q.g = m_color.g / 255.0f, q.b = m_color.b / 255.0f, q.a = opacity;
    q.additive = m_additive;
}

} // namespace engine
