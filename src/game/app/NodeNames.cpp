// SPDX-License-Identifier: Apache-2.0
#include "game/app/NodeNames.h"

#include "engine/scene/Sprite.h"

namespace game {
namespace {
// The record now listening, or null; not owned.
MemberNameRecord* g_record = nullptr;
} // namespace

MemberNameRecord::MemberNameRecord() {
    g_record = this;
}
// The test lets an older record die without switching off a newer one that has taken its place.
MemberNameRecord::~MemberNameRecord() {
    if (g_record == this) g_record = nullptr;
}
// The getter is stored rather than its result, so a reader sees the node held at that later time.
void recordMember(std::string name, std::function<engine::Node*()> node) {
    if (g_record) g_record->m_members.push_back({std::move(name), std::move(node)});
}

std::string indexed(const char* member, int i) {
    return std::string(member) + "[" + std::to_string(i) + "]";
}

engine::Sprite* addNamed(engine::Node* parent, const std::string& picture, const std::string& name,
                         engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setName(name);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace game
