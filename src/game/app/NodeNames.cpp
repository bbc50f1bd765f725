/*
 * Builds sprites already named, placed and attached to their parent, and makes the names of array
 * elements, so that element 0 of "dogPins" is called "dogPins[0]".
 */
#include "game/app/NodeNames.h"

#include "engine/scene/Sprite.h"

namespace game {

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
