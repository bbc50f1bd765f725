#include "engine/scene/GLView.h"

namespace engine {

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    m_design = Size(width, height);
}

float GLView::getScaleX() const {
    return hasDesignResolution() && m_frame.width > 0 ? m_frame.width / m_design.width : 1.0f;
}
float GLView::getScaleY() const {
    return hasDesignResolution() && m_frame.height > 0 ? m_frame.height / m_design.height : 1.0f;
}
Vec2 GLView::viewToDesignView(const Vec2& p) const {
    return {p.x / getScaleX(), p.y / getScaleY()};
}
Vec2 GLView::designToWindow(const Vec2& p) const {
    Size d = hasDesignResolution() ? m_design : m_frame;
    return {p.x * getScaleX(), (d.height - p.y) * getScaleY()};
}

} // namespace engine
