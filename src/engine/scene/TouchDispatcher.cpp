// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace engine {
namespace {

// Every running node of the subtree, in drawing order (depth first).
void collect(Node* node, std::vector<RefPtr<Menu>>& menus, std::vector<RefPtr<Layer>>& layers) {
    // The starting node itself is not tested or listed, only what lies below it. A child that is
    // not running hides its whole subtree. The lists hold references because a handler may remove
    // a node while touches are still being delivered.
    for (Node* child : node->getChildren()) {
        if (!child->isRunning()) continue;
        // Menu is tested first, so a node that is both a Menu and a Layer is served as a menu
        // alone.
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            menus.emplace_back(menu);
        } else if (auto* layer = dynamic_cast<Layer*>(child)) {
            layers.emplace_back(layer);
        }
        collect(child, menus, layers);
    }
}

} // namespace

// Defined here because the header only forward-declares Menu and Touch, and destroying a Finger
// releases its references to both.
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::reset() {
    m_fingers.clear();
}

// Needs at least one finger in the map, since the result of the search is dereferenced unchecked.
void TouchDispatcher::cancelOldestFinger() {
    auto oldest = std::min_element(m_fingers.begin(), m_fingers.end(), [](const auto& a, const auto& b) {
        return a.second->down < b.second->down;
    });
    if (!m_loggedTooMany) {
        m_loggedTooMany = true;
        log("touch: more than %zu fingers down; the one down longest (id %d) is cancelled, its lift "
            "was never reported",
            kMaxFingers, oldest->first);
    }
    // Going through the normal path tells the claiming menu, or the layers, and also erases the
    // finger. The id and point are copied into the new list first, so the erase cannot pull them
    // away.
    handleTouches(TouchPhase::Cancelled, {{oldest->first, oldest->second->window}});
}

void TouchDispatcher::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) {
        // Lifts are still recorded when nothing can receive them; otherwise those fingers would go
        // on counting towards kMaxFingers.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (const auto& p : points)
                m_fingers.erase(p.id);
        return;
    }
    GLView* view = director->getOpenGLView();
    auto toView = [&](Vec2 w) { return view ? view->viewToDesignView(w) : w; };

    std::vector<RefPtr<Menu>> menus;
    std::vector<RefPtr<Layer>> layers;
    collect(static_cast<Node*>(scene), menus, layers);
    // The latest menu to enter comes first; the stable sort keeps drawing order between equal
    // serials.
    std::stable_sort(menus.begin(), menus.end(), [](const RefPtr<Menu>& a, const RefPtr<Menu>& b) {
        return a->getEnterSerial() > b->getEnterSerial();
    });

    std::vector<Touch*> forLayers;
    // Holds each touch until the layers have been called, because an ended finger is erased before
    // that and forLayers has only raw pointers.
    std::vector<RefPtr<Touch>> keep;
    for (const auto& p : points) {
        Finger* finger = nullptr;
        if (phase == TouchPhase::Began) {
            // A finger that comes down in a band beside the design area touches nothing.
            if (view && !view->isInDesignArea(p.window)) continue;
            // An id that is already followed replaces its own entry and needs no extra room. With
            // ten fingers down, only a new eleventh id cancels one.
            if (!m_fingers.count(p.id) && m_fingers.size() >= kMaxFingers) cancelOldestFinger();
            auto f = std::make_unique<Finger>();
            f->window = p.window;
            f->down = ++m_downs;
            auto* t = new Touch(p.id, toView(p.window));
            f->touch = RefPtr<Touch>(t);
            t->release();
            finger = f.get();
            // Moving the unique_ptr does not move the Finger, so the raw pointer taken above stays
            // valid.
            m_fingers[p.id] = std::move(f);
            // The first menu to accept keeps the touch until it ends: later phases go to that menu
            // without asking the others, and the layers do not see them.
            for (auto& menu : menus) {
                if (menu->touchBegan(finger->touch.get())) {
                    finger->claimedBy = menu;
                    break;
                }
            }
        } else {
            auto it = m_fingers.find(p.id);
            if (it == m_fingers.end()) continue; // a finger that began before a scene change
            finger = it->second.get();
            finger->window = p.window;
            finger->touch->moveTo(toView(p.window));
            if (Menu* menu = finger->claimedBy.get()) {
                if (phase == TouchPhase::Moved) menu->touchMoved(finger->touch.get());
                if (phase == TouchPhase::Ended) menu->touchEnded(finger->touch.get());
                if (phase == TouchPhase::Cancelled) menu->touchCancelled(finger->touch.get());
            }
        }
        keep.push_back(finger->touch);
        if (!finger->claimedBy) forLayers.push_back(finger->touch.get());
        // Last use of this finger: the erase destroys it, so its touch must already be in the
        // lists above.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_fingers.erase(p.id);
    }
    if (forLayers.empty()) return;
    for (auto& layer : layers) {
        // A handler may have removed this layer or replaced the scene.
        if (!layer->isRunning() || !layer->isTouchEnabled()) continue;
        switch (phase) {
        case TouchPhase::Began:
            layer->onTouchesBegan(forLayers);
            break;
        case TouchPhase::Moved:
            layer->onTouchesMoved(forLayers);
            break;
        case TouchPhase::Ended:
            layer->onTouchesEnded(forLayers);
            break;
        case TouchPhase::Cancelled:
            layer->onTouchesCancelled(forLayers);
            break;
        }
    }
}

void TouchDispatcher::handleBackKey() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) return;
    std::vector<RefPtr<Menu>> menus;
    std::vector<RefPtr<Layer>> layers;
    collect(static_cast<Node*>(scene), menus, layers);
    // Running is checked again at each step, as an earlier layer's handler may have removed this
    // one.
    for (auto& layer : layers)
        if (layer->isRunning() && layer->isBackKeyEnabled()) layer->onBackKey();
}

} // namespace engine
