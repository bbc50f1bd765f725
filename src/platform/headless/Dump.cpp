// SPDX-License-Identifier: Apache-2.0
#include "platform/headless/Dump.h"

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/transitions/TransitionScene.h"

namespace headless {
namespace {

// Values are rounded to 3 decimals so that dumps read well and compare across builds.
double r3(float v) {
    // NaN and infinity have no JSON number, so they become 0 and the field stays numeric.
    if (!std::isfinite(v)) return 0;
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// Depth-first search below `node` (not `node` itself) for the first node named `name`.
engine::Node* findBelow(const engine::Node* node, const std::string& name, int depth) {
    // Guards against a runaway (cyclic) graph rather than any real scene depth.
    if (depth > 256) return nullptr;
    for (engine::Node* child : dumpChildren(node)) {
        // The child is tested before its own subtree, and that subtree before the next sibling;
        // this order decides which of several equal names wins.
        if (child->getName() == name) return child;
        if (engine::Node* found = findBelow(child, name, depth + 1)) return found;
    }
    return nullptr;
}

nlohmann::json dumpAt(const engine::Node* node, int depth) {
    nlohmann::json out = nlohmann::json::object();
    out["name"] = node->getName();
    out["type"] = node->getDescriptionType();
    out["tag"] = node->getTag();
    out["x"] = r3(node->getPositionX());
    out["y"] = r3(node->getPositionY());
    out["anchor"] = {r3(node->getAnchorPoint().x), r3(node->getAnchorPoint().y)};
    out["sx"] = r3(node->getScaleX());
    out["sy"] = r3(node->getScaleY());
    out["rotation"] = r3(node->getRotation());
    out["opacity"] = static_cast<int>(node->getOpacity());
    out["visible"] = node->isVisible();
    out["z"] = node->getLocalZOrder();
    engine::Rect box = node->getWorldBoundingBox();
    out["box"] = {r3(box.origin.x), r3(box.origin.y), r3(box.size.width), r3(box.size.height)};
    nlohmann::json actions = nlohmann::json::array();
    // Without a director the list stays an empty array, so the field is present either way.
    if (engine::Director* d = engine::Director::existingInstance())
        for (engine::Action* a : d->getActionManager()->actionsOf(node))
            actions.push_back(a->getDescriptionType());
    out["actions"] = std::move(actions);
    // Runs after the common fields are set, so a node can add to them or replace them; "children"
    // is written afterwards and always holds the walked subtree.
    node->describe(out);
    nlohmann::json children = nlohmann::json::array();
    // A node at depth 256 is still written, but with an empty child list, which ends the recursion
    // on a cyclic graph.
    if (depth < 256)
        for (engine::Node* child : dumpChildren(node))
            children.push_back(dumpAt(child, depth + 1));
    out["children"] = std::move(children);
    return out;
}

} // namespace

std::vector<engine::Node*> dumpChildren(const engine::Node* node) {
    // A copy of the list, so a transition's scenes can be appended without touching the node's own
    // children.
    std::vector<engine::Node*> out(node->getChildren().begin(), node->getChildren().end());
    if (auto* t = dynamic_cast<const engine::TransitionScene*>(node)) {
        if (t->getOutScene()) out.push_back(t->getOutScene());
        if (t->getInScene()) out.push_back(t->getInScene());
    }
    return out;
}

nlohmann::json dumpNode(const engine::Node* node) {
    // Becomes a JSON null rather than an object.
    if (!node) return nullptr;
    return dumpAt(node, 0);
}

engine::Node* findNode(engine::Node* root, const std::string& path) {
    if (!root || path.empty()) return nullptr;
    engine::Node* at = nullptr;
    size_t pos = 0;
    bool first = true;
    // Takes one name per turn: for "A/B" the slash is at 1, so A is looked up and pos becomes 2;
    // then B runs to the end and the loop stops. Allowing pos to equal the size lets "A/" reach
    // the empty-name test and fail.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string name = path.substr(pos, slash - pos);
        if (name.empty()) return nullptr;
        if (first) {
            // Only the first name may match the root itself; later names are searched strictly
            // below the node found so far.
            at = root->getName() == name ? root : findBelow(root, name, 0);
            first = false;
        } else {
            // There is no going back: if the first A holds no B, "A/B" gives null even when a
            // later A has one.
            at = findBelow(at, name, 0);
        }
        if (!at) return nullptr;
        if (slash == path.size()) break;
        pos = slash + 1;
    }
    return at;
}

} // namespace headless
