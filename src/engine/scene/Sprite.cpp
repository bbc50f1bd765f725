#include "engine/scene/Sprite.h"

#include <nlohmann/json.hpp>

namespace engine {

Sprite::Sprite() {
    m_anchor = Vec2(0.5f, 0.5f);
}
Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}
Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(file);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    tex->retain();
    if (m_texture) m_texture->release();
    m_texture = tex;
    m_file = file;
    setContentSize(tex->getContentSize());
}

void Sprite::describe(nlohmann::json& out) const {
    out["image"] = m_file;
}

} // namespace engine
