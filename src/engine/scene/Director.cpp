// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Director.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/transitions/TransitionScene.h"

namespace engine {
namespace {
// Holds one running scene and at most one pending scene, with a reference kept on both. Scene
// requests normally just fill the pending slot; mainLoop swaps it in after the scheduler update
// and before drawing, so a timer or action that asks for a new scene does not lose the current one
// while it still runs. The exception is the first scene, which runWithScene enters immediately.
// Transitions use the same slot twice: once to start, and once through finishTransition to hand
// the stage to their incoming scene.
Director* g_director = nullptr;
} // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}
Director* Director::existingInstance() {
    return g_director;
}

// g_director stays set while the running scene exits and the pool drains, so code reached from
// there gets this director from getInstance instead of creating a new one. The second drain takes
// care of objects that the deletion itself put in the pool.
void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    if (d->m_runningScene) {
        d->m_runningScene->onExit();
        d->m_runningScene->cleanup();
        d->m_runningScene->release();
        d->m_runningScene = nullptr;
    }
    if (d->m_nextScene) {
        d->m_nextScene->release();
        d->m_nextScene = nullptr;
    }
    AutoreleasePool::getInstance().drain();
    g_director = nullptr;
    delete d;
    AutoreleasePool::getInstance().drain();
}

Director::Director() : m_touch(std::make_unique<TouchDispatcher>()) {}
Director::~Director() {
    delete m_glView;
}

void Director::setOpenGLView(GLView* view) {
    // The director owns the view. Without this test, setting the same view again would delete the
    // one about to be kept.
    if (m_glView == view) return;
    delete m_glView;
    m_glView = view;
}

Size Director::getWinSize() const {
    if (!m_glView) return {};
    return m_glView->hasDesignResolution() ? m_glView->getDesignResolutionSize() : m_glView->getFrameSize();
}

DesignArea Director::getDesignArea() const {
    return {getWinSize(), m_glView ? m_glView->getResolutionPolicy() : ResolutionPolicy::ExactFit};
}

// The flip is its own inverse, which is why convertToUI has the same formula: at a design height
// of 320, y 100 becomes 220 and 220 becomes 100.
Vec2 Director::convertToGL(const Vec2& p) const {
    return {p.x, getWinSize().height - p.y};
}
Vec2 Director::convertToUI(const Vec2& p) const {
    return {p.x, getWinSize().height - p.y};
}

std::string sceneDisplayName(const Scene* scene) {
    if (!scene) return "";
    if (auto* t = dynamic_cast<const TransitionScene*>(scene)) return sceneDisplayName(t->getInScene());
    for (Node* child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return "Scene";
}

void Director::traceSceneRunning(Scene* scene) {
    if (trace::enabled() && !dynamic_cast<TransitionScene*>(scene))
        trace::emit("scene", {{"name", sceneDisplayName(scene)}});
}

void Director::runWithScene(Scene* scene) {
    // The two methods call each other but cannot loop: replaceScene returns at once on null, and
    // calls back here just when nothing is running, the case handled below.
    if (!scene || m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    traceSceneRunning(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    if (trace::enabled()) {
        auto* t = dynamic_cast<TransitionScene*>(scene);
        trace::emit("transition", {{"kind", t ? t->getKind() : "none"},
                                   {"duration", t ? t->getDuration() : 0.0f},
                                   {"to", sceneDisplayName(scene)}});
    }
    // Retaining before releasing keeps the scene alive when it is already the pending one. A later
    // request in the same frame replaces an earlier one.
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
    m_nextIsHandover = false;
}

void Director::finishTransition(Scene* inScene) {
    inScene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = inScene;
    // Makes setNextScene skip onEnter for this scene; it still gets onEnterTransitionDidFinish.
    m_nextIsHandover = true;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
}

void Director::setNextScene() {
    // The slot is emptied before any scene hook runs, so a replaceScene call made from onExit or
    // onEnter is kept for the next frame. The pending reference passes to m_runningScene without
    // another retain.
    Scene* next = m_nextScene;
    bool handover = m_nextIsHandover;
    m_nextScene = nullptr;
    m_nextIsHandover = false;
    Scene* old = m_runningScene;
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    bool nextIsTransition = nextTransition != nullptr;
    m_touch->reset();
    // A transition's outgoing scene stays on the stage until the transition ends.
    bool oldStays =
        nextTransition && old && nextTransition->getOutScene() == old && !dynamic_cast<TransitionScene*>(old);
    if (old && !oldStays) {
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    if (!handover) {
        next->onEnter();
    }
    // A transition does not get this call; its incoming scene gets it later, at the handover.
    if (!nextIsTransition) next->onEnterTransitionDidFinish();
    // The director's reference goes even when the old scene stays on the stage, so from here it
    // lives on references held elsewhere.
    if (old) old->release();
    traceSceneRunning(next);
}

void Director::mainLoop(float dt) {
    m_totalTime += dt;
    ++m_frames;
    m_scheduler.update(dt);
    // Noted now because setNextScene clears m_nextScene, and the texture clean-up at the end of
    // the frame still needs to know.
    bool sceneChanged = m_nextScene != nullptr;
    if (sceneChanged) setNextScene();
    if (m_renderer && m_runningScene) m_renderer->drawScene(m_runningScene, getDesignArea());
    AutoreleasePool::getInstance().drain();
    // The scene that left took its sprites with it: pictures no scene uses any more are let go
    // (the renderer frees their GPU copies), so memory holds one screen's pictures, not all.
    if (sceneChanged) TextureCache::getInstance().removeUnusedTextures(m_runningScene);
}

void Director::reloadGLState() {
    if (m_renderer) m_renderer->reloadGLState();
}

} // namespace engine
