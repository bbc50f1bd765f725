// SPDX-License-Identifier: Apache-2.0
#include "game/app/KeyHighlight.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/transitions/TransitionScene.h"
#include "game/app/ScreenLayer.h"
#include "game/app/SwitchScan.h"

namespace game {

/// A thick ring around its target's box: a dark band outside a light one, so it shows on a
/// light and on a dark background alike. It draws in design space, whatever its target's
/// parent does, and nothing while its target does not show in the window (an answer still
/// rising from below it, waited for). A thing at the window's edge keeps all four sides of its
/// ring: the ring is pulled in to the window there.
class HighlightRing : public engine::Node {
public:
    static HighlightRing* create() {
        auto* ring = new HighlightRing();
        ring->setName("keyHighlight");
        ring->autorelease();
        return ring;
    }
    void setTarget(engine::Node* target) { m_target = target; }
    /// A dump of the ring names the thing it is on: a script sees where a scan stands.
    void describe(nlohmann::json& out) const override { out["target"] = m_target ? m_target->getName() : ""; }

    void draw(engine::DrawList& list, const engine::AffineTransform&, float) const override {
        if (!m_target || !showsInWindow(m_target.get())) return;
        constexpr float kLight = 6, kDark = 6, kGap = 2;
        const engine::Rect outer = inWindow(grown(m_target->getWorldBoundingBox(), kGap + kLight + kDark));
        band(list, outer, kDark, 0.05f, 0.05f, 0.15f);
        band(list, grown(outer, -kDark), kLight, 1.0f, 0.85f, 0.0f); // bright yellow next to the thing
    }

private:
    static engine::Rect grown(const engine::Rect& r, float by) {
        return {r.getMinX() - by, r.getMinY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
    }
    static engine::Rect inWindow(const engine::Rect& r) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const float x0 = std::max(r.getMinX(), 0.0f), x1 = std::min(r.getMaxX(), window.width);
        const float y0 = std::max(r.getMinY(), 0.0f), y1 = std::min(r.getMaxY(), window.height);
        return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    // Four flat quads of `width` along the inside of `rect`.
    static void band(engine::DrawList& list, const engine::Rect& rect, float width, float r, float g,
                     float b) {
        const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
        const engine::Rect sides[4] = {
            {x0, y0, x1 - x0, width},                             // bottom
            {x0, y1 - width, x1 - x0, width},                     // top
            {x0, y0 + width, width, y1 - y0 - 2 * width},         // left
            {x1 - width, y0 + width, width, y1 - y0 - 2 * width}, // right
        };
        for (const engine::Rect& s : sides) {
            engine::DrawQuad& q = list.addRect(engine::AffineTransform(), s);
            q.r = r, q.g = g, q.b = b, q.a = 1;
        }
    }

    engine::RefPtr<engine::Node> m_target;
};

namespace {
engine::Scene* runningScene() {
    engine::Director* d = engine::Director::existingInstance();
    return d ? d->getRunningScene() : nullptr;
}

engine::Vec2 middle(const TapTarget& t) {
    return {t.box.getMidX(), t.box.getMidY()};
}

size_t indexOf(const TapTargets& targets, const engine::Node* node) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node.get() == node) return i;
    return targets.size();
}

bool inScene(const engine::Node* node, const engine::Scene* scene) {
    if (!node || !scene) return false;
    const engine::Node* root = node;
    while (root->getParent())
        root = root->getParent();
    return root == scene;
}

// True while `node` still shows in the window of `scene`: a thing that has left the list for a
// moment (an animation, a shake), not one taken away or hidden.
bool stillOnShow(const engine::Node* node, const engine::Scene* scene) {
    return inScene(node, scene) && showsInWindow(node);
}

// True while `node` is on show or on its way there (shown and moving in, as a round's answers
// rise from below the window).
bool onItsWay(const engine::Node* node, const engine::Scene* scene) {
    return inScene(node, scene) && shownOnScreen(node) &&
           (showsInWindow(node) || node->getNumberOfRunningActions() > 0);
}

// The first target at or after `from` (going round) that is not a way out; targets.size() when
// every one is.
size_t firstStaying(const TapTargets& targets, size_t from) {
    for (size_t k = 0; k < targets.size(); ++k) {
        const size_t i = (from + k) % targets.size();
        if (!leadsAway(targets[i].node.get())) return i;
    }
    return targets.size();
}

// The scan's step from `targets[at]`: the next thing in reading order that is not a way out;
// past the last of them the ways out, in reading order, then the first thing again. After a
// press the scan so goes over every useful thing before it comes to home or the next-phase
// arrow, where a press a step late would leave the round.
size_t scanStep(const TapTargets& targets, size_t at) {
    std::vector<size_t> order;
    for (const bool away : {false, true})
        for (size_t i = 0; i < targets.size(); ++i)
            if (leadsAway(targets[i].node.get()) == away) order.push_back(i);
    const auto here = std::find(order.begin(), order.end(), at);
    return here == order.end() ? order.front() : order[(here - order.begin() + 1) % order.size()];
}

// The nearest target in direction (dx, dy) from `from`: distance along the direction, with
// the sideways distance counted twice, so the thing straight above wins over one far aside;
// `from` itself when nothing lies that way.
size_t nearestToward(const TapTargets& targets, size_t from, float dx, float dy) {
    const engine::Vec2 start = middle(targets[from]);
    size_t best = from;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const engine::Vec2 p = middle(targets[i]);
        const float along = (p.x - start.x) * dx + (p.y - start.y) * dy;
        if (i == from || along <= 0) continue;
        const float aside = std::fabs((p.x - start.x) * dy - (p.y - start.y) * dx);
        const float score = along + 2 * aside;
        if (best == from || score < bestScore) best = i, bestScore = score;
    }
    return best;
}

// Where a key moves the highlight from `targets[at]`.
size_t keyStep(const TapTargets& targets, size_t at, HighlightMove where) {
    const size_t n = targets.size();
    switch (where) {
    case HighlightMove::Next:
        return (at + 1) % n;
    case HighlightMove::Previous:
        return (at + n - 1) % n;
    // Along a line the arrows follow the reading order (so that one arrow key reaches every
    // thing); in Arabic the line runs right to left.
    case HighlightMove::Left:
        return readsRightToLeft() ? (at + 1) % n : (at + n - 1) % n;
    case HighlightMove::Right:
        return readsRightToLeft() ? (at + n - 1) % n : (at + 1) % n;
    case HighlightMove::Up:
        return nearestToward(targets, at, 0, 1);
    case HighlightMove::Down:
        return nearestToward(targets, at, 0, -1);
    }
    return at;
}
} // namespace

KeyHighlight::KeyHighlight() = default;
KeyHighlight::~KeyHighlight() {
    reset();
}

void KeyHighlight::settle(const TapTargets& targets, size_t index) {
    m_current = targets[index].node;
    m_index = index;
    m_standingIn = false;
}

void KeyHighlight::changeLister(ScreenLayer* lister) {
    engine::Scene* scene = runningScene();
    // A closed overlay is let go of: nothing will list from it again.
    std::erase_if(m_stoodOn, [scene](const auto& stood) { return !inScene(stood.first.get(), scene); });
    if (m_lister && m_current && inScene(m_lister.get(), scene)) {
        auto kept = std::find_if(m_stoodOn.begin(), m_stoodOn.end(),
                                 [this](const auto& stood) { return stood.first.get() == m_lister.get(); });
        if (kept == m_stoodOn.end()) kept = m_stoodOn.insert(m_stoodOn.end(), {m_lister, nullptr});
        kept->second = m_current;
    }
    m_lister = lister;
    // The button that opened an overlay is not used up by its press: it is where to come back.
    standNowhere();
    for (const auto& [layer, node] : m_stoodOn)
        if (layer.get() == lister) {
            m_current = node;
            m_standingIn = false;
            // Coming back, the likely target is no news: the highlight goes back where it was.
            m_likelyListed = lister->likelyTapTarget();
        }
}

void KeyHighlight::follow(const TapTargets& targets, engine::Node* likely) {
    const size_t n = targets.size();
    if (m_restartScan) {
        // After a press the scan starts again from the first thing.
        m_restartScan = false;
        m_current = nullptr;
        m_index = 0;
        m_standingIn = true;
    }
    const size_t likelyAt = indexOf(targets, likely);
    const bool likelyNew = likelyAt < n && likely != m_likelyListed.get();
    m_likelyListed = likelyAt < n ? likely : nullptr;
    if (likelyNew) return settle(targets, likelyAt);
    if (!m_standingIn) {
        const size_t at = indexOf(targets, m_current.get());
        if (at < n) {
            m_index = at;
            return;
        }
        // Away for a moment: the highlight waits on it. A thing a press used up is gone.
        if (m_current.get() != m_pressed.get() && stillOnShow(m_current.get(), runningScene())) return;
        m_standingIn = true;
    }
    standIn(targets, likely);
}

void KeyHighlight::standIn(const TapTargets& targets, engine::Node* likely) {
    const size_t n = targets.size();
    const size_t likelyAt = indexOf(targets, likely);
    if (likelyAt < n) return settle(targets, likelyAt);
    if (onItsWay(likely, runningScene())) {
        m_current = likely; // a press waits for it
        return;
    }
    if (indexOf(targets, m_current.get()) < n) return; // a stand-in already chosen stays
    const size_t at = n ? firstStaying(targets, std::min(m_index, n - 1)) : 0;
    m_current = at < n ? targets[at].node : nullptr;
}

void KeyHighlight::update() {
    if (!m_active) return;
    engine::Scene* scene = runningScene();
    // A new screen: its ring, and the highlight starts again.
    if (scene != m_scene) forgetScreen();
    ScreenLayer* lister = listingLayerOnShow(scene);
    if (lister != m_lister.get()) changeLister(lister);
    const TapTargets targets = lister ? lister->tapTargets() : TapTargets{};
    // Only the keyboard's highlight is handed to the likely target; a scan goes in order.
    follow(targets, lister && !m_scanOn ? lister->likelyTapTarget() : nullptr);
    if (!m_ring && scene && !dynamic_cast<engine::TransitionScene*>(scene)) {
        m_ring = HighlightRing::create();
        scene->addChild(m_ring.get(), INT_MAX);
        m_scene = scene;
    }
    if (m_ring) m_ring->setTarget(m_current.get());
}

void KeyHighlight::move(HighlightMove where) {
    const bool wasActive = m_active;
    m_active = true;
    update();
    // The first key shows the highlight where it starts.
    if (!wasActive) return;
    const TapTargets targets = tapTargetsOnShow(runningScene());
    if (targets.empty()) return;
    size_t at = indexOf(targets, m_current.get());
    if (at < targets.size()) {
        settle(targets, keyStep(targets, at, where));
    } else if (stillOnShow(m_current.get(), runningScene())) {
        // Away for a moment: the keys go on from where it stands in the list.
        TapTargets from = targets;
        at = std::min(m_index, from.size());
        from.insert(from.begin() + static_cast<long>(at), {m_current, m_current->getWorldBoundingBox()});
        const size_t to = indexOf(targets, from[keyStep(from, at, where)].node.get());
        if (to < targets.size()) settle(targets, to);
    } else {
        // Nothing highlighted: a key puts the highlight on the thing at its place.
        settle(targets, std::min(m_index, targets.size() - 1));
    }
    if (m_ring) m_ring->setTarget(m_current.get());
    m_scanClock = 0;
    tellActivity();
}

void KeyHighlight::scan(float seconds) {
    engine::Scene* scene = runningScene();
    if (scene != m_scanScene || SwitchScan::settingsChanged() != m_scanSettingsSeen) {
        m_scanScene = scene;
        m_scanSettingsSeen = SwitchScan::settingsChanged();
        const bool wasOn = m_scanOn;
        m_scanOn = SwitchScan::switchedOn();
        m_scanStep = static_cast<float>(SwitchScan::stepTenths()) / 10;
        if (m_scanOn && !wasOn) m_scanClock = 0;
    }
    m_sincePress += seconds;
    if (!m_scanOn) return;
    if (!m_active) {
        m_active = true;
        update();
    }
    m_scanClock += seconds;
    if (m_scanClock + 1e-4f < m_scanStep) return;
    m_scanClock = 0;
    const TapTargets targets = tapTargetsOnShow(scene);
    // While nothing but a way out is listed (a round's start, its animations after a tap) the
    // scan waits, rather than leave the ring on the home button for the next press.
    if (firstStaying(targets, 0) == targets.size()) return;
    const size_t at = indexOf(targets, m_current.get());
    // From a thing away for a moment (or from nothing) the step is to the thing at its place.
    settle(targets, at < targets.size() ? scanStep(targets, at)
                                        : firstStaying(targets, std::min(m_index, targets.size() - 1)));
    if (m_ring) m_ring->setTarget(m_current.get());
    tellActivity();
}

bool KeyHighlight::pressCounts() {
    if (m_scanOn && m_sincePress < SwitchScan::kPressGapSeconds) return false;
    m_sincePress = 0;
    return true;
}

void KeyHighlight::tellActivity() const {
    engine::Scene* scene = runningScene();
    if (!scene) return;
    std::vector<ScreenLayer*> layers;
    auto walk = [&layers](auto&& self, engine::Node* node) -> void {
        for (engine::Node* child : node->getChildren()) {
            if (auto* layer = dynamic_cast<ScreenLayer*>(child)) layers.push_back(layer);
            self(self, child);
        }
    };
    walk(walk, scene);
    for (ScreenLayer* layer : layers)
        layer->onHighlightMoved();
}

std::optional<engine::Vec2> KeyHighlight::pressPoint() {
    m_active = true;
    update();
    const TapTargets targets = tapTargetsOnShow(runningScene());
    // A highlighted thing that is not listed now (away for a moment, on its way) takes no press.
    const size_t at = indexOf(targets, m_current.get());
    std::optional<engine::Vec2> point = tapPoint(targets, at);
    tellActivity();
    if (point) {
        settle(targets, at);
        m_pressed = m_current;
        if (m_scanOn) {
            // The scan starts again from the first thing once the tap has been taken.
            m_restartScan = true;
            m_scanClock = 0;
        }
    }
    return point;
}

void KeyHighlight::forgetScreen() {
    if (m_ring && m_ring->getParent()) m_ring->removeFromParent();
    m_ring = nullptr;
    m_scene = nullptr;
    standNowhere();
    m_lister = nullptr;
    m_stoodOn.clear();
}

void KeyHighlight::standNowhere() {
    m_current = nullptr;
    m_likelyListed = nullptr;
    m_index = 0;
    m_standingIn = true;
    m_pressed = nullptr;
}

void KeyHighlight::reset() {
    forgetScreen();
    m_active = false;
    m_scanOn = false;
    m_scanScene = nullptr;
    m_scanSettingsSeen = -1;
    m_scanClock = 0;
    m_sincePress = 1;
    m_restartScan = false;
}

} // namespace game
