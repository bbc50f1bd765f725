// SPDX-License-Identifier: Apache-2.0
// The director: owns the running scene, the scheduler and the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/GLView.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Scene;
class TouchDispatcher;

/// Draws a scene; installed by a platform that has a renderer (the headless core has none).
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    /// Draws `scene` as the whole frame, its `design` area fitted to the frame's target.
    virtual void drawScene(Scene* scene, const DesignArea& design) = 0;
    /// Remakes every GL object after the context was recreated.
    virtual void reloadGLState() {}
};

/// Singleton that drives frames: input is dispatched by the platform, then mainLoop(dt) runs
/// the scheduler, applies a pending scene change, draws and drains the autorelease pool.
class Director {
public:
    static Director* getInstance();
    /// The director if one exists, else null (never creates one).
    static Director* existingInstance();
    /// Destroys the director and everything it holds (tests start from nothing this way).
    static void destroyInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_glView; }
    /// The design size once set, otherwise the window size.
    Size getWinSize() const;
    /// The design size (getWinSize()) and the view's fit policy: what a frame is drawn with.
    DesignArea getDesignArea() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    /// Flips a point from view orientation (y down) to scene orientation (y up), in design units.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    /// Runs the first scene at once.
    void runWithScene(Scene* scene);
    /// Asks for `scene` to replace the running one; takes effect in the frame's scene-change
    /// step, after the timers and actions.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    /// True while a transition scene is the running scene.
    bool isInTransition() const;

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_scheduler.getActionManager(); }
    TouchDispatcher* getTouchDispatcher() { return m_touch.get(); }

    /// One frame of `dt` seconds.
    void mainLoop(float dt);
    /// Game time since start-up, in seconds.
    double getTotalTime() const { return m_totalTime; }
    unsigned long getTotalFrames() const { return m_frames; }

    void setRenderer(SceneRenderer* renderer) { m_renderer = renderer; }
    SceneRenderer* getRenderer() const { return m_renderer; }
    /// Restores the director's default GL settings and has the renderer remake its objects.
    void reloadGLState();

    /// Internal: a transition hands over to its incoming scene.
    void finishTransition(Scene* inScene);

public:
    Director();

private:
    ~Director();
    void setNextScene();
    void traceSceneRunning(Scene* scene);

    GLView* m_glView = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_nextIsHandover = false;
    double m_animationInterval = 1.0 / 60;
    bool m_displayStats = false;
    double m_totalTime = 0;
    unsigned long m_frames = 0;
    Scheduler m_scheduler;
    std::unique_ptr<TouchDispatcher> m_touch;
    SceneRenderer* m_renderer = nullptr;
};

/// Name a scene is known by in traces: the name of its top layer (for a transition, that of
/// its incoming scene).
std::string sceneDisplayName(const Scene* scene);

} // namespace engine
