// SPDX-License-Identifier: Apache-2.0
// Scene transitions: a scene that shows the outgoing and incoming scenes while it runs.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {

/// Base of every transition: holds both scenes, runs them while it lasts and hands over to the
/// incoming scene when finish() is called.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);
    ~TransitionScene() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    /// Ends the transition: the incoming scene becomes the running scene.
    void finish();
    /// Hides the outgoing scene and shows the incoming one; the outgoing one is not shown again.
    void hideOutShowIn();
    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    /// Kind of transition reported in traces ("Fade", "RoundFade", ...).
    virtual const char* getKind() const { return "Transition"; }
    const char* getDescriptionType() const override { return "Transition"; }
    /// The pictures of both scenes, of the outgoing one only until it has left.
    void collectTextures(TextureUse& use) const override;
    /// The band fill of whichever of its two scenes is visible.
    Sprite* getBandFill() const override;
    /// Itself while the outgoing scene is shown; past its middle, once the outgoing scene has
    /// left, only the incoming one.
    const Scene* getSceneOnShow() const override { return m_outLeft ? m_inScene : this; }
    /// The outgoing scene, then the incoming one over it (the transition's own children, a
    /// curtain or a mask, follow).
    void draw(DrawList& list, const AffineTransform& world, float opacity) const override;

protected:
    float m_duration = 0;
    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    bool m_finished = false;
    bool m_outLeft = false;
};

/// Fades the outgoing scene to a colour, then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* inScene, const Color3B& color = Color3B{0, 0, 0});
    void onEnter() override;
    void onExit() override;
    const char* getKind() const override { return "Fade"; }
    const char* getDescriptionType() const override { return "TransitionFade"; }

private:
    Color3B m_color{0, 0, 0};
    LayerColor* m_curtain = nullptr;
};

} // namespace engine
