// SPDX-License-Identifier: Apache-2.0
#include "game/app/ScreenLayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/transitions/TransitionScene.h"
#include "engine/scene/Menu.h"
#include "game/app/Globals.h"

namespace game {

namespace {
// True while a transition is leaving the scene that holds `layer`: that screen is about to go,
// so a banner request is left for the incoming screen.
bool onOutgoingScene(const engine::Node* layer) {
    // While a transition runs, the running scene is the TransitionScene itself, so a failed cast
    // means that no scene is being left.
    auto* transition =
        dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene());
    if (transition == nullptr) return false;
    const engine::Node* root = layer;
    // The topmost ancestor is compared because the layer may sit several levels below its scene. A
    // layer with no parent is its own root and so is never the outgoing scene.
    while (root->getParent() != nullptr)
        root = root->getParent();
    return root == transition->getOutScene();
}

// The name of an overlay's catch-all button (GrownUpsOverlay, the language popup): the layer
// whose menu holds one covers everything under it.
constexpr const char* kCatchAllButton = "backgroundButton";

// Only menus that are direct children of the layer count, so a button of this name deeper in the
// tree does not make the layer a covering one.
bool holdsCatchAll(const engine::Node* layer) {
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<engine::Menu*>(child) && child->getChildByName(kCatchAllButton)) return true;
    return false;
}

// The shown covering overlay drawn last in `node`'s subtree (`self` itself left out).
ScreenLayer* coveringOverlay(const engine::Node* node, const ScreenLayer* self) {
    ScreenLayer* found = nullptr;
    for (engine::Node* child : node->getChildren()) {
        // A hidden child is skipped with its whole subtree, so an overlay that is closed but still
        // in the tree covers nothing.
        if (!child->isVisible()) continue;
        auto* layer = dynamic_cast<ScreenLayer*>(child);
        // Later matches replace earlier ones. With covering siblings A and then B, B is returned,
        // and if B holds a covering C, the search below replaces B with C.
        if (layer && layer != self && holdsCatchAll(layer)) found = layer;
        if (ScreenLayer* deeper = coveringOverlay(child, self)) found = deeper;
    }
    return found;
}

void addMenuItems(const engine::Node* node, TapTargets& targets) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            // Items of a menu that is disabled or not running take no tap, so the whole menu is
            // left out.
            if (!menu->isEnabled() || !menu->isRunning()) continue;
            for (engine::Node* n : menu->getChildren()) {
                auto* item = dynamic_cast<engine::MenuItem*>(n);
                if (item && item->isEnabled() && item->isVisible() && item->getName() != kCatchAllButton)
                    addTapTarget(targets, item);
            }
            // Items are taken from a menu's direct children only; the search does not go deeper
            // into a menu.
            continue;
        }
        addMenuItems(child, targets);
    }
}
} // namespace

// Each step searches only the subtree of the overlay just found, so the recursion ends at a layer
// with no covering overlay below it, and that layer returns itself.
ScreenLayer* ScreenLayer::listingLayer() {
    ScreenLayer* overlay = coveringOverlay(this, this);
    return overlay ? overlay->listingLayer() : this;
}

TapTargets ScreenLayer::tapTargets() {
    // The lister's own listingLayer returns itself, so the nested call goes straight on to build
    // its list.
    if (ScreenLayer* lister = listingLayer(); lister != this) return lister->tapTargets();
    TapTargets targets;
    // The overlay search tests only nodes below this layer. This test covers the layer itself and
    // its ancestors.
    if (!shownOnScreen(this)) return targets;
    addMenuItems(this, targets);
    if (isTouchEnabled() && isRunning()) addTouchTargets(targets);
    // Sorting comes last because menu items and touch targets are gathered separately and must be
    // ordered as one list.
    sortInReadingOrder(targets, readsRightToLeft());
    return targets;
}

engine::Vec2 ScreenLayer::storeTouchLocation(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return touchLocation;
    engine::Vec2 scenePoint =
        engine::Director::getInstance()->convertToGL(touches.front()->getLocationInView());
    // The stored and the returned point differ once the layer is moved or scaled, as the banner
    // shift does. Compare touchLocation with positions inside this layer and the returned point
    // with world boxes.
    touchLocation = convertToNodeSpace(scenePoint);
    return scenePoint;
}

void ScreenLayer::onEnter() {
    Layer::onEnter();
    // A fill that is already set is kept, so entering again changes nothing. A "background" child
    // that is not a sprite is ignored.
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
    // Stored before the log calls, so the line shows where the touch ended and not its last move.
    storeTouchLocation(touches);
    if (touchEndLine == TouchEndLine::Short) logTouchEnd();
    if (touchEndLine == TouchEndLine::Wide) logTouchEndWide();
}

void ScreenLayer::startKeyBack() {
    setBackKeyEnabled(true);
}

void ScreenLayer::ScaleMyView() {
    // This test must come before the exchange: otherwise the outgoing screen would clear the flag
    // and the incoming one would never see the request.
    if (onOutgoingScene(this)) return;
    // One exchange reads and clears the request, so a host thread's new request is never lost
    // between the test and the clear.
    if (!IsScaleWithAnimation.exchange(false)) return;
    // Read after the flag, the reverse of the order in which nativeScaleMyView stores them, so the
    // value is at least as new as the request just taken.
    float pixels = ScalePixels;
    float f;
    // The sign picks the edge that stays in place and the size gives the height: -90 anchors at
    // the bottom and 90 at the top, both with a Y scale of 0.9. The width stays at full scale.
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
    // Cleared so that the per-frame check does not animate the same request again. A request that
    // arrives after this line sets the flag anew and is still picked up.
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
    // The fraction is dropped before scaling: -90.5 becomes -90, then 90, then a Y scale of 0.9.
    float f = std::fabs(std::trunc(static_cast<float>(ScalePixels))) / 100;
    runAction(engine::ScaleTo::create(0.5f, 1.0f, f));
}

void ScreenLayer::scheduleBannerCheck(bool applyNow) {
    schedule([this](float) { ScaleMyView(); }, 0, "ScaleMyView");
    // Applying at once lets the screen start at its banner height instead of shrinking in view.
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
    // A null layer, as from a create() whose init failed, still gives a scene, only an empty one.
    if (layer) scene->addChild(layer);
    return scene;
}

} // namespace game
