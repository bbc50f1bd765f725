// SPDX-License-Identifier: Apache-2.0
// A node that shows one picture file.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"

namespace engine {

/// A picture; its content size is the picture's size (0 x 0 when the file is missing).
class Sprite : public Node {
public:
    /// A sprite of `file`; never null (a missing file gives an empty sprite, logged once).
    static Sprite* create(const std::string& file);
    /// A sprite with no picture.
    static Sprite* create();
    ~Sprite() override;

    /// Shows another picture (through the texture cache) and takes its size.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return m_texture; }
    const std::string& getImageFile() const { return m_file; }
    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }
    /// Additive or normal blending when drawn.
    void setAdditive(bool on) { m_additive = on; }
    bool isAdditive() const { return m_additive; }

    const char* getDescriptionType() const override { return "Sprite"; }
    void describe(nlohmann::json& out) const override;
    void collectTextures(TextureUse& use) const override { use.add(m_texture); }
    void draw(DrawList& list, const AffineTransform& world, float opacity) const override;

public:
    Sprite();

protected:
    Texture2D* m_texture = nullptr;
    std::string m_file;
    bool m_flipX = false, m_flipY = false, m_additive = false;
};

} // namespace engine
