// SPDX-License-Identifier: Apache-2.0
// What a frame draws, as quads in drawing order. The scene walk asks each node to add its own
// (Node::draw); a renderer turns the list into GPU work. Nothing here knows a graphics API.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture2D;

/// One quad: a picture (or a text's image, or a flat colour) over four corners.
struct DrawQuad {
    /// The picture sampled; null for text and for a flat colour.
    Texture2D* texture = nullptr;
    /// Set for a text's image: the text, its font and size (they live as long as the frame).
    const std::string* text = nullptr;
    const std::string* font = nullptr;
    float fontSize = 0;
    Vec2 corners[4];                      ///< world (design) space: BL, BR, TR, TL
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; ///< 0..1 of the picture, v from the top; BL takes (u0, v1)
    float r = 1, g = 1, b = 1, a = 1;     ///< tint, 0..1, alpha not yet multiplied in
    bool additive = false;                ///< added to what is below instead of blended over it
};

/// The quads of a frame in the order they are drawn.
class DrawList {
public:
    void clear() { m_quads.clear(); }
    /// Adds `node` and its subtree in drawing order: children with a negative z-order, the node
    /// itself, the other children. A hidden node adds nothing, nor do its children.
    void visit(const Node* node, const AffineTransform& parent, float parentOpacity, bool parentCascades);
    /// A quad covering `rect` of a node's space drawn under `world`; the caller fills in the rest.
    DrawQuad& addRect(const AffineTransform& world, const Rect& rect);
    /// A quad with the corners already in world space.
    DrawQuad& add();
    const std::vector<DrawQuad>& quads() const { return m_quads; }

private:
    std::vector<DrawQuad> m_quads;
};

} // namespace engine
