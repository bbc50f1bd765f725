// SPDX-License-Identifier: Apache-2.0
// Scenes and layers: full-window nodes; layers take multi-touch sets and the back key.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

/// One finger on the screen.
class Touch : public Ref {
public:
    Touch(int id, Vec2 viewPoint)
        : m_id(id), m_view(viewPoint), m_startView(viewPoint), m_prevView(viewPoint) {}
    int getID() const { return m_id; }
    /// The point in view orientation (origin top left, y down), in design units.
    Vec2 getLocationInView() const { return m_view; }
    Vec2 getPreviousLocationInView() const { return m_prevView; }
    Vec2 getStartLocationInView() const { return m_startView; }
    /// The point in scene orientation (origin bottom left, y up), in design units.
    Vec2 getLocation() const;
    void moveTo(Vec2 viewPoint) {
        m_prevView = m_view;
        m_view = viewPoint;
    }

private:
    int m_id;
    Vec2 m_view, m_startView, m_prevView;
};

/// A full-window node that can receive touch sets and the back key.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    /// Turns delivery of touch sets to this layer on or off.
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// Turns delivery of the back key to this layer on or off.
    void setBackKeyEnabled(bool on) { m_backKeyEnabled = on; }
    bool isBackKeyEnabled() const { return m_backKeyEnabled; }

    virtual void onTouchesBegan(const std::vector<Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
    virtual void onBackKey() {}

    /// The sprite whose edges are carried on into the bands beside a design area that keeps
    /// its shape (ResolutionPolicy::ShowAll), when this layer is its scene's top layer.
    void setBandFill(Sprite* sprite);
    Sprite* getBandFill() const override { return m_bandFill.get(); }

    const char* getDescriptionType() const override { return "Layer"; }
    void describe(nlohmann::json& out) const override;
    /// The band fill's picture (drawn in the bands even when it is not on the stage).
    void collectTextures(TextureUse& use) const override;

public:
    Layer();

protected:
    bool m_touchEnabled = false;
    bool m_backKeyEnabled = false;
    RefPtr<Sprite> m_bandFill;
};

/// A plain colour-filled layer (drawn by the renderer as one rectangle).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color3B& color, unsigned char opacity);
    const char* getDescriptionType() const override { return "LayerColor"; }
    void draw(DrawList& list, const AffineTransform& world, float opacity) const override;
};

/// The root of what is on screen.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getDescriptionType() const override { return "Scene"; }
    /// The band fill of its first child, the screen's layer.
    Sprite* getBandFill() const override;
    bool isScreenRoot() const override { return true; }
    /// The scene whose pictures the screen shows now: this one (a transition changes it).
    virtual const Scene* getSceneOnShow() const { return this; }

public:
    Scene();

protected:
};

} // namespace engine
