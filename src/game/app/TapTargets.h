// SPDX-License-Identifier: Apache-2.0
// What a finger could usefully tap on the screen on show, in reading order, each with its place:
// the list the keyboard's highlight and the switch scan step through.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace game {

class ScreenLayer;

/// One thing a tap would be taken by now: its node and its box in design (world) space.
struct TapTarget {
    engine::RefPtr<engine::Node> node;
    engine::Rect box;
};
using TapTargets = std::vector<TapTarget>;

/// Adds `node` with its world box while it shows in the window (showsInWindow); otherwise
/// nothing.
void addTapTarget(TapTargets& targets, engine::Node* node);
/// True when `node` and every node above it is visible.
bool shownOnScreen(const engine::Node* node);
/// True while `node` is shown, has an area and lies at least in part in the window.
bool showsInWindow(const engine::Node* node);
/// True when a screen layer holding `node` names it among its ways out (ScreenLayer::waysOut).
bool leadsAway(const engine::Node* node);
/// Puts `targets` in reading order: rows from the top down, each row left to right, or right
/// to left when `rightToLeft` (Arabic). Boxes whose middles are closer than half the shorter
/// box's height are one row.
void sortInReadingOrder(TapTargets& targets, bool rightToLeft);
/// True while the game's language (Arabic) reads right to left.
bool readsRightToLeft();
/// A point of `targets[index]`'s box that lies in no other target's box (its middle when it
/// can), so a touch there is taken by that thing alone; none when the box is covered whole.
std::optional<engine::Vec2> tapPoint(const TapTargets& targets, size_t index);
/// The layer that lists what can be tapped in `scene`: the screen on show (its first screen
/// layer) or the overlay that covers it; null while a transition runs or no screen is on show.
ScreenLayer* listingLayerOnShow(engine::Scene* scene);
/// The list of the screen on show in `scene` (listingLayerOnShow's); empty while a transition
/// runs or no screen is on show.
TapTargets tapTargetsOnShow(engine::Scene* scene);
/// The thing the listing layer thinks a child most likely wants (the title's play button, a
/// round's next right tap); null when it names none.
engine::Node* likelyTapTargetOnShow(engine::Scene* scene);

} // namespace game
