// SPDX-License-Identifier: Apache-2.0
// The window the game draws into: its size in pixels and the design resolution it shows.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// How the design area is laid into the window. ExactFit: it fills the window and its aspect
/// ratio is not kept. ShowAll: it keeps its shape, centred and as large as fits; the window's
/// rest forms two bands beside (or above and below) it.
enum class ResolutionPolicy { ExactFit, ShowAll };

/// What a frame shows and how it lies in its target: the design area's size (empty: the
/// target's own size, in pixels) and the policy that fits it.
struct DesignArea {
    Size size;
    ResolutionPolicy policy = ResolutionPolicy::ExactFit;
};

/// Maps window pixels to design units through the policy's transform.
class GLView {
public:
    void setFrameSize(float width, float height) { m_frame = Size(width, height); }
    const Size& getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_design; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    bool hasDesignResolution() const { return m_design.width > 0 && m_design.height > 0; }
    /// A window point (origin top left, y down, pixels) in design units, still y down.
    Vec2 viewToDesignView(const Vec2& windowPoint) const;
    /// A design point (origin bottom left, y up) as a window point (origin top left, y down).
    Vec2 designToWindow(const Vec2& designPoint) const;
    /// False for a window point in a band beside the design area (never with ExactFit).
    bool isInDesignArea(const Vec2& windowPoint) const;
    float getScaleX() const;
    float getScaleY() const;

    /// Where a `design` area stands in a `target` of that many pixels under `policy`: the
    /// rectangle's origin is the corner nearest the target's origin, whichever way y runs.
    static Rect fit(const Size& design, const Size& target, ResolutionPolicy policy);

private:
    /// The design area in the window, in pixels, origin top left.
    Rect area() const;

    Size m_frame;
    Size m_design;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
};

} // namespace engine
