#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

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

} // namespace engine
