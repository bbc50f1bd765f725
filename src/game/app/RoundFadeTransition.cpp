// SPDX-License-Identifier: Apache-2.0
#include "game/app/RoundFadeTransition.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

// Changes scenes behind a mask that shrinks over the old scene, swaps the scenes at its smallest
// size and grows again to show the new one. Creation yields an autoreleased transition, or null
// when the base setup fails. Entering starts the whole sequence, and leaving takes the mask away.
RoundFadeTransition* RoundFadeTransition::create(float duration, engine::Scene* scene,
                                                 const engine::Color3B&) {
    auto* t = new RoundFadeTransition();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void RoundFadeTransition::onEnter() {
    TransitionScene::onEnter();
    // The new scene stays hidden until the swap halfway through.
    m_inScene->setVisible(false);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    m_mask = engine::Sprite::create(kMaskImage);
    m_mask->setName("RoundFadeMask");
    m_mask->setPosition(win.width / 2, win.height / 2);
    m_mask->setScale(17);
    addChild(m_mask, 2);
    using namespace engine;
    // With a duration of 1.5, each scaling takes 0.75 seconds; finish runs only after the second.
    m_mask->runAction(
        Sequence::create(ScaleTo::create(m_duration / 2, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                         ScaleTo::create(m_duration / 2, 17.0f), CallFunc::create([this] { finish(); })));
}

void RoundFadeTransition::onExit() {
    TransitionScene::onExit();
    if (m_mask) removeChild(m_mask, false);
    m_mask = nullptr;
}
