// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/DrawList.h"

#include "engine/scene/Node.h"

namespace engine {

// Flattens a node tree into quads by recursion, passing the world transform and opacity down and
// letting each visible node append its own quads through Node::draw. The two loops share one
// index, so the children must already be sorted by z-order. The parent's cascade flag decides
// whether its opacity counts: a node at 51 under a cascading parent at 0.5 gets 0.1, otherwise
// 0.2.
void DrawList::visit(const Node* node, const AffineTransform& parent, float parentOpacity,
                     bool parentCascades) {
    if (!node->isVisible()) return;
    AffineTransform world = parent * node->getNodeToParentTransform();
    float opacity = node->getOpacity() / 255.0f * (parentCascades ? parentOpacity : 1.0f);
    bool cascades = node->isCascadeOpacityEnabled();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], world, opacity, cascades);
    node->draw(*this, world, opacity);
    for (; i < children.size(); ++i)
        visit(children[i], world, opacity, cascades);
}

DrawQuad& DrawList::add() {
    // The reference holds until the next quad is added, since the vector may then move its
    // storage.
    return m_quads.emplace_back();
}

DrawQuad& DrawList::addRect(const AffineTransform& world, const Rect& rect) {
    DrawQuad& q = add();
    q.corners[0] = world.apply({rect.getMinX(), rect.getMinY()});
    q.corners[1] = world.apply({rect.getMaxX(), rect.getMinY()});
    q.corners[2] = world.apply({rect.getMaxX(), rect.getMaxY()});
    q.corners[3] = world.apply({rect.getMinX(), rect.getMaxY()});
    return q;
}

} // namespace engine
