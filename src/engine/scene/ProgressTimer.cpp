// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Draws one textured quad showing the part of a sprite's picture that the percentage uncovers. The
// sprite is held by reference, not as a child: it supplies texture, flips, colour and opacity,
// while the timer's own size and transform place the quad. In bar mode visibleRect chooses the
// part, and draw turns that rectangle into matching texture coordinates.
ProgressTimer::ProgressTimer() {
    m_anchor = Vec2(0.5f, 0.5f);
}
ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->m_sprite = sprite;
    if (sprite) {
        sprite->retain();
        // The size is copied once, so later changes to the sprite's size do not reach the timer.
        p->setContentSize(sprite->getContentSize());
    }
    p->autorelease();
    return p;
}
void ProgressTimer::setPercentage(float p) {
    m_percent = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleRect() const {
    Size s = m_contentSize;
    float f = m_percent / 100.0f;
    // Along an axis that changes, the visible span is f of the size, placed so that it grows
    // out of the midpoint.
    auto span = [&](float size, float mid, float rate, float& origin, float& len) {
        float alpha = 1 - rate + rate * f; // 1 when the axis does not change
        // With size 200, midpoint 0.5, rate 1 and 25 percent, len is 50 and origin is 75. Rate 0
        // gives alpha 1, so the whole 200 from origin 0.
        len = size * alpha;
        origin = (size - len) * mid;
    };
    float x, w, y, h;
    span(s.width, m_midpoint.x, m_rate.x, x, w);
    span(s.height, m_midpoint.y, m_rate.y, y, h);
    return {x, y, w, h};
}

void ProgressTimer::describe(nlohmann::json& out) const {
    out["percent"] = m_percent;
    out["image"] = m_sprite ? m_sprite->getImageFile() : "";
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& world, float opacity) const {
    if (!m_sprite || !m_sprite->getTexture()) return;
    if (m_type != Type::Bar) {
        static bool logged = false;
        if (!logged) log("render: radial progress timers are drawn whole");
        logged = true;
    }
    Size s = m_contentSize;
    // The texture coordinates below divide by both sizes.
    if (s.width <= 0 || s.height <= 0) return;
    Rect r = m_type == Type::Bar ? visibleRect() : Rect(0, 0, s.width, s.height);
    if (r.size.width <= 0 || r.size.height <= 0) return;
    DrawQuad& q = list.addRect(world, r);
    q.texture = m_sprite->getTexture();
    q.u0 = r.getMinX() / s.width, q.u1 = r.getMaxX() / s.width;
    // v runs down while y runs up: the lowest quarter of the picture has v from 0.75 to 1.
    q.v0 = 1.0f - r.getMaxY() / s.height, q.v1 = 1.0f - r.getMinY() / s.height;
    // Mirrors within the whole picture, so u from 0 to 0.25 becomes 1 to 0.75.
    if (m_sprite->isFlippedX()) q.u0 = 1 - q.u0, q.u1 = 1 - q.u1;
    if (m_sprite->isFlippedY()) q.v0 = 1 - q.v0, q.v1 = 1 - q.v1;
    const Color3B& c = m_sprite->getColor();
    q.r = c.r / 255.0f, q.g = c.g / 255.0f, q.b = c.b / 255.0f;
    q.a = opacity * m_sprite->getOpacity() / 255.0f;
}

} // namespace engine
