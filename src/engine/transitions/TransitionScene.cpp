// SPDX-License-Identifier: Apache-2.0
#include "engine/transitions/TransitionScene.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/TextureCache.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // Fails before either scene is retained, so both pointers stay null and the destructor has
    // nothing to release.
    if (!Scene::init() || !inScene) return false;
    m_duration = duration;
    m_inScene = inScene;
    m_inScene->retain();
    m_outScene = Director::getInstance()->getRunningScene();
    // With no running scene an empty one stands in, so the later methods can use m_outScene
    // without a null check.
    if (!m_outScene) {
        m_outScene = Scene::create();
    }
    m_outScene->retain();
    return true;
}

void TransitionScene::collectTextures(TextureUse& use) const {
    // Once hidden the outgoing scene is never drawn again: its pictures can go before the
    // incoming scene's come in, not only when the transition is over.
    if (!m_outLeft) use.addTree(m_outScene);
    use.addTree(m_inScene);
}

Sprite* TransitionScene::getBandFill() const {
    const Scene* shown = m_inScene && m_inScene->isVisible() ? m_inScene : m_outScene;
    return shown ? shown->getBandFill() : nullptr;
}

void TransitionScene::draw(DrawList& list, const AffineTransform& world, float opacity) const {
    if (m_outScene) list.visit(m_outScene, world, opacity, isCascadeOpacityEnabled());
    if (m_inScene) list.visit(m_inScene, world, opacity, isCascadeOpacityEnabled());
}

TransitionScene::~TransitionScene() {
    if (m_inScene) m_inScene->release();
    if (m_outScene) m_outScene->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Both scenes run while the transition lasts; the outgoing one was already on the stage.
    m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (m_outScene->isRunning()) m_outScene->onExit();
    // The incoming scene stays on the stage when it takes over; otherwise it leaves too.
    if (!m_finished && m_inScene->isRunning()) m_inScene->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    m_outScene->cleanup();
    if (!m_finished) m_inScene->cleanup();
}

void TransitionScene::hideOutShowIn() {
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
    m_outLeft = true;
}

void TransitionScene::finish() {
    if (m_finished) return;
    // Set before the hand-over, so an onExit or cleanup run from it already spares the incoming
    // scene.
    m_finished = true;
    m_inScene->setVisible(true);
    m_inScene->setPosition(0, 0);
    m_inScene->setScale(1.0f);
    m_inScene->setRotation(0);
    Director::getInstance()->finishTransition(m_inScene);
}

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, inScene)) {
        delete t;
        return nullptr;
    }
    t->m_color = color;
    t->autorelease();
    return t;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // The base call has already entered the incoming scene, so it runs unseen during the first
    // half.
    m_inScene->setVisible(false);
    m_curtain = LayerColor::create(m_color, 0);
    addChild(m_curtain, 2);
    // With a duration of 1 second the curtain closes for 0.5, the scenes swap while it covers
    // them, it opens for 0.5, and finish() ends the transition.
    m_curtain->runAction(
        Sequence::create(FadeIn::create(m_duration / 2), CallFunc::create([this] { hideOutShowIn(); }),
                         FadeOut::create(m_duration / 2), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (m_curtain) removeChild(m_curtain, false);
    m_curtain = nullptr;
}

} // namespace engine
