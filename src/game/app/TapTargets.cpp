// SPDX-License-Identifier: Apache-2.0
#include "game/app/TapTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/transitions/TransitionScene.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"
#include "game/app/ScreenLayer.h"

namespace game {

// The box is a snapshot taken now. A node that moves later keeps its old box in the list, so the
// list has to be built again to follow it.
void addTapTarget(TapTargets& targets, engine::Node* node) {
    if (showsInWindow(node)) targets.push_back({node, node->getWorldBoundingBox()});
}

bool showsInWindow(const engine::Node* node) {
    if (!shownOnScreen(node)) return false;
    const engine::Rect box = node->getWorldBoundingBox();
    // A node scaled to nothing has no area to touch, so it is ruled out before the overlap test.
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return box.intersectsRect(engine::Rect(0, 0, window.width, window.height));
}

bool leadsAway(const engine::Node* node) {
    if (!node) return false;
    // The climb goes on past the nearest layer, because a button inside an overlay may be named by
    // the screen that holds the overlay.
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
        if (const auto* layer = dynamic_cast<const ScreenLayer*>(n)) {
            // waysOut returns a new vector on each call, so it is kept here for begin and end to
            // belong to the same one.
            const std::vector<const engine::Node*> ways = layer->waysOut();
            if (std::find(ways.begin(), ways.end(), node) != ways.end()) return true;
        }
    return false;
}

bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // The loop does not run for a null node, which therefore counts as not shown.
    return node != nullptr;
}

void sortInReadingOrder(TapTargets& targets, bool rightToLeft) {
    // Top down first; then each run of boxes that share a row is put in the line's direction.
    std::stable_sort(targets.begin(), targets.end(), [](const TapTarget& a, const TapTarget& b) {
        // Y grows upwards, so the larger middle comes first. Equal middles keep the order in which
        // they were added.
        return a.box.getMidY() > b.box.getMidY();
    });
    auto sameRow = [](const TapTarget& a, const TapTarget& b) {
        // For heights 100 and 60 the limit is 30: middles 29 apart share a row, middles 30 apart
        // do not.
        const float half = 0.5f * std::min(a.box.size.height, b.box.size.height);
        return std::fabs(a.box.getMidY() - b.box.getMidY()) < half;
    };
    for (size_t first = 0; first < targets.size();) {
        size_t end = first + 1;
        // Each box is compared with the row's first box and not with its neighbour, so a staircase
        // does not merge into one row. With heights of 60 and middles at 300, 280 and 260, the
        // third is 40 from the first and starts a new row.
        while (end < targets.size() && sameRow(targets[first], targets[end]))
            ++end;
        std::stable_sort(targets.begin() + static_cast<long>(first), targets.begin() + static_cast<long>(end),
                         [rightToLeft](const TapTarget& a, const TapTarget& b) {
                             return rightToLeft ? a.box.getMidX() > b.box.getMidX()
                                                : a.box.getMidX() < b.box.getMidX();
                         });
        first = end;
    }
}

bool readsRightToLeft() {
    return languageCode(LanguageID) == "ar";
}

std::optional<engine::Vec2> tapPoint(const TapTargets& targets, size_t index) {
    // An index past the end gives no point, which also covers an empty list.
    if (index >= targets.size()) return std::nullopt;
    const engine::Rect& box = targets[index].box;
    auto alone = [&](engine::Vec2 p) {
        // The order of the list plays no part: a point inside another target's box is rejected
        // whichever of the two is drawn on top.
        for (size_t i = 0; i < targets.size(); ++i)
            if (i != index && targets[i].box.containsPoint(p)) return false;
        return true;
    };
    const engine::Vec2 middle(box.getMidX(), box.getMidY());
    if (alone(middle)) return middle;
    // A grid over the box's inner part, nearest the middle first.
    constexpr int kSteps = 8;
    std::optional<engine::Vec2> best;
    float bestDistance = 0;
    // Steps 1 to 7 of 8 leave out the box's edges and give 49 points. In a box 80 wide they lie 10
    // apart, from 10 to 70.
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            const engine::Vec2 p(box.getMinX() + box.size.width * i / kSteps,
                                 box.getMinY() + box.size.height * j / kSteps);
            const float d = std::hypot(p.x - middle.x, p.y - middle.y);
            // The first free point is taken at whatever distance, since bestDistance has no
            // meaning until best is set. On a tie the earlier point stays.
            if (alone(p) && (!best || d < bestDistance)) best = p, bestDistance = d;
        }
    // Empty when neither the middle nor one of the grid points is free.
    return best;
}

namespace {
ScreenLayer* screenOnShow(engine::Scene* scene) {
    // A transition is a scene too, so it is ruled out before its children are searched.
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<ScreenLayer*>(child)) return screen;
    return nullptr;
}
} // namespace

ScreenLayer* listingLayerOnShow(engine::Scene* scene) {
    ScreenLayer* screen = screenOnShow(scene);
    // Looked up afresh on each call, so an overlay that opens or closes changes the answer at
    // once.
    return screen ? screen->listingLayer() : nullptr;
}

TapTargets tapTargetsOnShow(engine::Scene* scene) {
    ScreenLayer* lister = listingLayerOnShow(scene);
    return lister ? lister->tapTargets() : TapTargets{};
}

engine::Node* likelyTapTargetOnShow(engine::Scene* scene) {
    ScreenLayer* lister = listingLayerOnShow(scene);
    return lister ? lister->likelyTapTarget() : nullptr;
}

} // namespace game
