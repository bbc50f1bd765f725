// Every node a screen keeps carries the name of its member ("helpMonkey", "dogPins[0]"): the
// simulator and the tests find nodes by these names.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace game {

/// "member[i]": the name of element `i` of an array member.
std::string indexed(const char* member, int i);

/// A sprite of `picture` named `name`, at `position`, added to `parent` at `z`.
engine::Sprite* addNamed(engine::Node* parent, const std::string& picture, const std::string& name,
                         engine::Vec2 position, int z);

} // namespace game

/// Sets `member` to a sprite of `picture` named after the member itself, at `position`, added to
/// `parent` at `z`: the node's name is the member's by construction.
#define ZB_ADD_NAMED(parent, picture, member, position, z)                                                   \
    (member = ::game::addNamed(parent, picture, #member, position, z))
/// The same for element `i` of an array member: the node is named "member[i]".
#define ZB_ADD_NAMED_AT(parent, picture, member, i, position, z)                                             \
    (member[i] = ::game::addNamed(parent, picture, ::game::indexed(#member, i), position, z))
