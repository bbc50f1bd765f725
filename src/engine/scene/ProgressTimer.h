// SPDX-License-Identifier: Apache-2.0
// A picture shown partly, as a bar that fills with a percentage.
#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

/// Shows a sprite cut to a bar: the part of the picture from `midpoint` growing in the
/// directions of `barChangeRate`.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    void setType(Type t) { m_type = t; }
    Type getType() const { return m_type; }
    /// 0..100 (clamped).
    void setPercentage(float p);
    float getPercentage() const { return m_percent; }
    /// Where the bar starts, as a fraction of the picture (0,0 bottom left).
    void setMidpoint(const Vec2& m) { m_midpoint = m; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    /// Which axes the bar grows along (1 grows, 0 stays whole).
    void setBarChangeRate(const Vec2& r) { m_rate = r; }
    const Vec2& getBarChangeRate() const { return m_rate; }
    Sprite* getSprite() const { return m_sprite; }
    /// The visible part of the picture, in the timer's own space.
    Rect visibleRect() const;
    const char* getDescriptionType() const override { return "ProgressTimer"; }
    void describe(nlohmann::json& out) const override;
    void draw(DrawList& list, const AffineTransform& world, float opacity) const override;
    void collectTextures(TextureUse& use) const override {
        if (m_sprite) m_sprite->collectTextures(use);
    }

public:
    ProgressTimer();

private:
    Sprite* m_sprite = nullptr;
    Type m_type = Type::Radial;
    float m_percent = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
};

} // namespace engine
