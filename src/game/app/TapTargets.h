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

/// One thing a tap would be taken by now: its node and its box in design (world) space.
struct TapTarget {
    engine::RefPtr<engine::Node> node;
    engine::Rect box;
};
using TapTargets = std::vector<TapTarget>;

/// Adds `node` with its world box while it is shown, has an area and lies at least in part on
/// the screen; otherwise nothing.
void addTapTarget(TapTargets& targets, engine::Node* node);
/// True when `node` and every node above it is visible.
bool shownOnScreen(const engine::Node* node);
/// Puts `targets` in reading order: rows from the top down, each row left to right, or right
/// to left when `rightToLeft` (Arabic). Boxes whose middles are closer than half the shorter
/// box's height are one row.
void sortInReadingOrder(TapTargets& targets, bool rightToLeft);
/// True while the game's language (Arabic) reads right to left.
bool readsRightToLeft();
/// A point of `targets[index]`'s box that lies in no other target's box (its middle when it
/// can), so a touch there is taken by that thing alone; none when the box is covered whole.
std::optional<engine::Vec2> tapPoint(const TapTargets& targets, size_t index);
/// The list of the screen on show in `scene` (its first screen layer); empty while a transition
/// runs or no screen is on show.
TapTargets tapTargetsOnShow(engine::Scene* scene);
/// The thing the screen on show thinks a child most likely wants (the title's play button, a
/// round's next right tap); null when it names none.
engine::Node* likelyTapTargetOnShow(engine::Scene* scene);

} // namespace game
