// SPDX-License-Identifier: Apache-2.0
// Every node a screen keeps carries the name of its member ("helpMonkey", "dogPins[0]"): the
// simulator and the tests find nodes by these names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
} // namespace engine

namespace game {

/// "member[i]": the name of element `i` of an array member.
std::string indexed(const char* member, int i);

/// A sprite of `picture` named `name`, at `position`, added to `parent` at `z`.
engine::Sprite* addNamed(engine::Node* parent, const std::string& picture, const std::string& name,
                         engine::Vec2 position, int z);

/// A member named by ZB_NAME: its name and how to read the node it holds now.
struct NamedMember {
    std::string name;
    std::function<engine::Node*()> node;
};
/// While one lives, every member ZB_NAME names is recorded (the node-name test); a member's
/// owner must outlive the record. Without one nothing is recorded.
class MemberNameRecord {
public:
    MemberNameRecord();
    ~MemberNameRecord();
    MemberNameRecord(const MemberNameRecord&) = delete;
    MemberNameRecord& operator=(const MemberNameRecord&) = delete;
    const std::vector<NamedMember>& members() const { return m_members; }

private:
    friend void recordMember(std::string name, std::function<engine::Node*()> node);
    std::vector<NamedMember> m_members;
};
void recordMember(std::string name, std::function<engine::Node*()> node);

/// Names the node `member` holds after the member and records the member (see MemberNameRecord).
template <class T> T* nameMember(T*& member, std::string name) {
    if (!member) return member;
    member->setName(name);
    recordMember(std::move(name), [&member]() -> engine::Node* { return member; });
    return member;
}

} // namespace game

/// Names the node a member holds after the member itself ("helpMonkey"): the one way a kept node
/// is named, so that the two cannot drift apart.
#define ZB_NAME(member) ::game::nameMember(member, #member)
/// The same for element `i` of an array member: "member[i]".
#define ZB_NAME_AT(member, i) ::game::nameMember(member[i], ::game::indexed(#member, i))

/// Sets `member` to a sprite of `picture` named after the member itself, at `position`, added to
/// `parent` at `z`: the node's name is the member's by construction.
#define ZB_ADD_NAMED(parent, picture, member, position, z)                                                   \
    (member = ::game::addNamed(parent, picture, #member, position, z), ZB_NAME(member))
/// The same for element `i` of an array member: the node is named "member[i]".
#define ZB_ADD_NAMED_AT(parent, picture, member, i, position, z)                                             \
    (member[i] = ::game::addNamed(parent, picture, ::game::indexed(#member, i), position, z),                \
     ZB_NAME_AT(member, i))
