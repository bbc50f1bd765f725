// SPDX-License-Identifier: Apache-2.0
// Scene-tree dumps and node lookup by name, as the simulator's scripts see the scene graph.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace headless {

/// The children a dump and a lookup walk, in drawing order; a transition adds its outgoing
/// and incoming scenes after its own children.
std::vector<engine::Node*> dumpChildren(const engine::Node* node);

/// One dump node with its subtree: the common fields (name, type, tag, x, y, anchor, sx, sy,
/// rotation, opacity, visible, z, box, actions, children) plus what the node's describe() adds.
nlohmann::json dumpNode(const engine::Node* node);

/// The node at `path` below (or at) `root`: "A" is the first node named A depth first in
/// drawing order, "A/B" the first node named B inside it, and so on. Null when none.
engine::Node* findNode(engine::Node* root, const std::string& path);

} // namespace headless
