// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/GLView.h"

#include <algorithm>

namespace engine {

// Converts between window pixels and design units. All conversions go through area(), the
// rectangle the design occupies in the window, which fit() computes from the two sizes and the
// policy. Nothing is cached, so a new frame size or design size counts from the next call.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_design = Size(width, height);
    m_policy = policy;
}

Rect GLView::fit(const Size& design, const Size& target, ResolutionPolicy policy) {
    if (design.width <= 0 || design.height <= 0 || policy == ResolutionPolicy::ExactFit)
        return Rect(0, 0, target.width, target.height);
    // The smaller ratio wins so that both sides fit. A 480x320 design in a 1280x720 target gets
    // min(2.67, 2.25) = 2.25, thus 1080x720 with a band of 100 on the left and right.
    const float scale = std::min(target.width / design.width, target.height / design.height);
    const float w = design.width * scale, h = design.height * scale;
    return Rect((target.width - w) / 2, (target.height - h) / 2, w, h);
}

Rect GLView::area() const {
    // With one of the sizes not set, the other stands in at the origin, and the scale getters come
    // out as 1, so conversions never divide by zero.
    if (!hasDesignResolution() || m_frame.width <= 0 || m_frame.height <= 0)
        return Rect(0, 0, hasDesignResolution() ? m_design.width : m_frame.width,
                    hasDesignResolution() ? m_design.height : m_frame.height);
    return fit(m_design, m_frame, m_policy);
}

float GLView::getScaleX() const {
    return hasDesignResolution() && m_frame.width > 0 ? area().size.width / m_design.width : 1.0f;
}
float GLView::getScaleY() const {
    return hasDesignResolution() && m_frame.height > 0 ? area().size.height / m_design.height : 1.0f;
}
Vec2 GLView::viewToDesignView(const Vec2& p) const {
    const Rect a = area();
    return {(p.x - a.origin.x) / getScaleX(), (p.y - a.origin.y) / getScaleY()};
}
Vec2 GLView::designToWindow(const Vec2& p) const {
    Size d = hasDesignResolution() ? m_design : m_frame;
    const Rect a = area();
    // Flips y in design units first, then scales and shifts. In the 480x320 to 1280x720 case,
    // design (0, 0) lands at (100, 720), the bottom left of the picture.
    return {p.x * getScaleX() + a.origin.x, (d.height - p.y) * getScaleY() + a.origin.y};
}
bool GLView::isInDesignArea(const Vec2& p) const {
    const Rect a = area();
    return p.x >= a.getMinX() && p.x <= a.getMaxX() && p.y >= a.getMinY() && p.y <= a.getMaxY();
}

} // namespace engine
