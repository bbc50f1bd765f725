/*
 * Gives screens their shared touch, back-key and banner handling. A banner request consists of two
 * globals: a flag that says one is pending and a signed percentage for the layer's vertical scale.
 * The per-frame check consumes the flag and animates the scale, while the immediate variant sets
 * it in one go. Touch handlers all pass through storeTouchLocation(), and the end of a touch may
 * also log the stored point.
 */
#include "game/app/ScreenLayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/transitions/TransitionScene.h"
#include "game/app/Globals.h"

namespace game {

namespace {
// True while a transition is leaving the scene that holds `layer`: that screen is about to go,
// so a banner request is left for the incoming screen.
bool onOutgoingScene(const engine::Node* layer) {
    auto* transition =
        dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene());
    if (transition == nullptr) return false;
    // The layer may sit at any depth, so the climb goes on to the topmost parent, the node
    // comparable with a scene.
    const engine::Node* root = layer;
    while (root->getParent() != nullptr)
        root = root->getParent();
    return root == transition->getOutScene();
}
} // namespace

engine::Vec2 ScreenLayer::storeTouchLocation(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return touchLocation;
    engine::Vec2 scenePoint =
        engine::Director::getInstance()->convertToGL(touches.front()->getLocationInView());
    // Node space takes this layer's own scale into account, so the stored point still fits its
    // children after a banner shift; the returned scene point does not.
    touchLocation = convertToNodeSpace(scenePoint);
    return scenePoint;
}

void ScreenLayer::onEnter() {
    Layer::onEnter();
    // A fill chosen earlier is kept, and a "background" child that is not a sprite is passed over.
    if (getBandFill() == nullptr)
        if (auto* background = dynamic_cast<engine::Sprite*>(getChildByName("background")))
            setBandFill(background);
}

void ScreenLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void ScreenLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void ScreenLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    // Stored first, because the log lines print touchLocation.
    storeTouchLocation(touches);
    if (touchEndLine == TouchEndLine::Short) logTouchEnd();
    if (touchEndLine == TouchEndLine::Wide) logTouchEndWide();
}

void ScreenLayer::startKeyBack() {
    setBackKeyEnabled(true);
}

void ScreenLayer::ScaleMyView() {
    // Tested before the exchange, which would otherwise use up the request meant for the incoming
    // screen.
    if (onOutgoingScene(this)) return;
    // One exchange reads and clears the request, so a host thread's new request is never lost
    // between the test and the clear.
    if (!IsScaleWithAnimation.exchange(false)) return;
    // Read once, so that the sign and the size come from the same value. The sign picks the edge
    // that stays fixed: -90 holds the bottom and scales the height to 0.9, while 90 holds the top
    // at the same scale.
    float pixels = ScalePixels;
    float f;
    if (pixels < 0) {
        setAnchorPoint(engine::Vec2(0.5f, 0));
        f = -pixels / 100;
    } else {
        setAnchorPoint(engine::Vec2(0.5f, 1));
        f = pixels / 100;
    }
    runAction(engine::ScaleTo::create(0.5f, 1.0f, f));
}

void ScreenLayer::ScaleMyView_Init() {
    // Cleared before the value is read, so a request arriving in between stays pending for the
    // per-frame check.
    IsScaleWithAnimation = false;
    float pixels = ScalePixels;
    if (pixels < 0) {
        setAnchorPoint(engine::Vec2(0.5f, 0));
        setScaleY(-pixels / 100);
    } else {
        setAnchorPoint(engine::Vec2(0.5f, 1));
        setScaleY(pixels / 100);
    }
}

void ScreenLayer::ScaleMyViewTopAds() {
    if (onOutgoingScene(this)) return;
    if (!IsScaleWithAnimation.exchange(false)) return;
    setAnchorPoint(engine::Vec2(0.5f, 0));
    // The fraction is cut off and the sign dropped: -92.7 becomes 92, then a scale of 0.92.
    float f = std::fabs(std::trunc(static_cast<float>(ScalePixels))) / 100;
    runAction(engine::ScaleTo::create(0.5f, 1.0f, f));
}

void ScreenLayer::scheduleBannerCheck(bool applyNow) {
    schedule([this](float) { ScaleMyView(); }, 0, "ScaleMyView");
    if (applyNow) ScaleMyView_Init();
}

void ScreenLayer::scheduleStartKeyBack(float delay) {
    scheduleOnce([this](float) { startKeyBack(); }, delay, "startKeyBack");
}

void ScreenLayer::logTouchEnd() const {
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchLocation.x, touchLocation.y);
}
void ScreenLayer::logTouchEndWide() const {
    engine::log("POSX*%3.0f,POSY*%3.0f", touchLocation.x, touchLocation.y);
}

engine::Scene* sceneWith(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    // A null layer, which createScreen() returns when init() fails, gives an empty scene.
    if (layer) scene->addChild(layer);
    return scene;
}

} // namespace game
