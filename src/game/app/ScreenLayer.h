// SPDX-License-Identifier: Apache-2.0
// The shape every screen and overlay layer shares: the factory, the touch point, the banner
// shift and the back key.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/app/TapTargets.h"

namespace game {

/// Base of every screen and overlay layer of the game.
class ScreenLayer : public engine::Layer {
public:
    /// The last touch point, in this layer's own node space.
    engine::Vec2 touchLocation;

    /// Stores the point of one touch of the set in touchLocation: view point, then scene
    /// coordinates, then this layer's node space. Returns the scene-coordinate point.
    engine::Vec2 storeTouchLocation(const std::vector<engine::Touch*>& touches);
    /// Enables this layer's back-key handling.
    void startKeyBack();
    /// Per-frame banner check: applies a pending banner request over 0.5 s. Only screens check:
    /// an overlay follows its screen's scale. A screen that a transition is leaving leaves the
    /// request to the incoming screen.
    void ScaleMyView();
    /// Applies the current banner request at once, whether or not one is pending.
    void ScaleMyView_Init();
    /// The splash screen's banner check: always anchored at the bottom, |integer part| / 100.
    void ScaleMyViewTopAds();
    /// On the stage: unless one was chosen, the screen's child "background" becomes the sprite
    /// whose edges fill the bands beside a design area that keeps its shape.
    void onEnter() override;
    /// A touch's points are kept in touchLocation, and its end writes the layer's touch-end
    /// line (touchEndLine). A layer that does more with a touch overrides these.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    /// What a finger could usefully tap now, in reading order (right to left in Arabic). The
    /// one convention of every screen and overlay: an open overlay that covers the layer (one
    /// whose menu holds a "backgroundButton", which takes every touch its own buttons miss) lists
    /// alone, as nothing under it takes a tap; otherwise the enabled items of the shown, enabled
    /// menus in the layer (those catch-all buttons left out) and, while the layer takes touches,
    /// what its touch handler would take now (addTouchTargets).
    TapTargets tapTargets();
    /// The layer whose list tapTargets gives: the open overlay that covers this one, or this.
    ScreenLayer* listingLayer();
    /// The thing a child most likely wants to tap now, or null when the layer names none.
    virtual engine::Node* likelyTapTarget() const { return nullptr; }
    /// The layer's buttons that leave it or its screen (home, back, close, the next-phase
    /// arrow): the keyboard's highlight never lands on one by itself, only when a key or a scan
    /// step moves it there, so a press meant for the next thing never leaves by accident.
    virtual std::vector<const engine::Node*> waysOut() const { return {}; }
    /// A key or a step of the switch scan moved or pressed the highlight: a layer that times a
    /// player out counts from now.
    virtual void onHighlightMoved() {}

protected:
    /// Adds what this layer's own touch handler would take now, each only while a tap on it
    /// would be taken (the handlers decide; this mirrors them without changing them).
    virtual void addTouchTargets(TapTargets& targets) const { (void)targets; }

    /// The debug line the end of a touch writes with touchLocation.
    enum class TouchEndLine {
        None,
        Short, ///< logTouchEnd's
        Wide,  ///< logTouchEndWide's
    };
    TouchEndLine touchEndLine = TouchEndLine::None;

    /// Schedules ScaleMyView on every frame; with `applyNow` also runs ScaleMyView_Init.
    void scheduleBannerCheck(bool applyNow);
    /// Schedules startKeyBack once after `delay` seconds.
    void scheduleStartKeyBack(float delay);
    /// Writes the touch-end debug line "ccp(POSX*%2.0f,POSY*%2.0f)" with touchLocation.
    void logTouchEnd() const;
    /// Writes the touch-end debug line "POSX*%3.0f,POSY*%3.0f" with touchLocation.
    void logTouchEndWide() const;
};

/// Builds a screen layer: runs its initialisation, names it after its class and autoreleases
/// it; null when the initialisation fails.
template <class T> T* createScreen(const char* className) {
    T* layer = new T();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setName(className);
    layer->autorelease();
    return layer;
}

/// A new scene holding `layer` as its only child.
engine::Scene* sceneWith(engine::Layer* layer);

} // namespace game

/// Declares a screen class's static create() and scene().
#define ZB_SCREEN_FACTORY(Class)                                                                             \
    static Class* create() {                                                                                 \
        return game::createScreen<Class>(#Class);                                                            \
    }                                                                                                        \
    static engine::Scene* scene() {                                                                          \
        return game::sceneWith(create());                                                                    \
    }
