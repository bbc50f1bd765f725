// The window the game draws into: its size in pixels and the design resolution it shows.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class ResolutionPolicy { ExactFit };

/// Maps window pixels to design units. With exact fit the design area fills the window and the
/// aspect ratio is not kept.
class GLView {
public:
    void setFrameSize(float width, float height) { m_frame = Size(width, height); }
    const Size& getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_design; }
    bool hasDesignResolution() const { return m_design.width > 0 && m_design.height > 0; }
    /// A window point (origin top left, y down, pixels) in design units, still y down.
    Vec2 viewToDesignView(const Vec2& windowPoint) const;
    /// A design point (origin bottom left, y up) as a window point (origin top left, y down).
    Vec2 designToWindow(const Vec2& designPoint) const;
    float getScaleX() const;
    float getScaleY() const;

private:
    Size m_frame;
    Size m_design;
};

} // namespace engine
