// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {
namespace {
// Keeps a tree of reference-counted nodes and works out placement, displayed opacity and drawing
// order from it. Setters only mark the cached transform or the child order stale, and the next
// read rebuilds it. Additions go through insertChild and removals through detachChild, which take
// and give back the parent's reference and pass enter and exit calls into a running tree. Actions
// and timers live in the director's managers with the node as their target, so the destructor has
// to withdraw them.
unsigned long g_arrivalCounter = 0;
unsigned long g_enterCounter = 0;
} // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    for (Node* child : m_children) {
        // A child may outlive this node through another reference, so its back pointer is cleared
        // before the parent's reference is given up.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // The managers refer to this node as a target, so its entries must go before the memory does.
    // With no director there is nothing to withdraw.
    if (Director* d = Director::existingInstance()) {
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getActionManager()->forgetTarget(this);
    }
}

void Node::setPosition(const Vec2& p) {
    m_position = p;
    markTransformDirty();
}
void Node::setAnchorPoint(const Vec2& a) {
    m_anchor = a;
    markTransformDirty();
}
void Node::setContentSize(const Size& s) {
    m_contentSize = s;
    // The anchor is a fraction of the size, so a new size moves the pivot in points and makes the
    // transform stale.
    markTransformDirty();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    markTransformDirty();
}
void Node::setScaleX(float s) {
    m_scaleX = s;
    markTransformDirty();
}
void Node::setScaleY(float s) {
    m_scaleY = s;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}
void Node::setRotationX(float degrees) {
    m_rotationX = degrees;
    markTransformDirty();
}
void Node::setRotationY(float degrees) {
    m_rotationY = degrees;
    markTransformDirty();
}

// Rebuilds the matrix only after a setter has marked it stale. The cache covers this node's own
// step to its parent, so moving a parent need not invalidate its children.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    // Scale about the anchor, rotate clockwise, then place: the anchor lands on the position
    // (or, when the anchor is ignored for position, the origin does).
    float sx = m_scaleX * std::cos(m_rotationY * engine::kDegreesToRadians);
    // A turn about one axis shortens the other: m_rotationX = 60 halves the y scale, and past 90
    // degrees the factor turns negative and mirrors the node.
    float sy = m_scaleY * std::cos(m_rotationX * engine::kDegreesToRadians);
    // Positive angles turn clockwise with y up, hence the minus: at 90 degrees c = 0 and s = -1,
    // so the point (1, 0) goes to (0, -1).
    float r = -m_rotation * engine::kDegreesToRadians;
    float c = std::cos(r), s = std::sin(r);
    Vec2 anchorPts(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    Vec2 pos = m_position;
    // This cancels the anchor offset subtracted below, but the anchor stays the pivot. With width
    // 100, anchor 0.5, position 0 and scale 2, tx is 50 - 100 = -50, so the node grows to both
    // sides.
    if (m_ignoreAnchor) pos = pos + anchorPts;
    AffineTransform t;
    t.a = c * sx;
    t.b = s * sx;
    t.c = -s * sy;
    t.d = c * sy;
    // Solves for the translation that puts the anchor on pos. With size 100 x 50, anchor (0.5,
    // 0.5), position (200, 100) and no scale or rotation, it is (150, 75).
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

// Walks up to the root, putting each parent's matrix on the left so that it applies after the
// child's. The product is not cached, so a change in an ancestor shows on the next call.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}
Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// Stops at the first ancestor that does not cascade, so those above it have no effect even if they
// cascade. Opacity 128 under a cascading parent of 128 gives 64.25, rounded to 64.
unsigned char Node::getDisplayedOpacity() const {
    float o = m_opacity;
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent)
        o = o * p->m_opacity / 255.0f;
    return static_cast<unsigned char>(std::lround(o));
}

// --- children ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_localZOrder : 0);
}
void Node::addChild(Node* child, int z) {
    insertChild(child, z);
}
void Node::addChild(Node* child, int z, int tag) {
    // The tag is written before insertChild makes its own null check, so null has to be caught
    // here.
    if (!child) return;
    child->m_tag = tag;
    insertChild(child, z);
}
void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->m_name = name;
    insertChild(child, z);
}

// Ignores null, the node itself and a child that already has a parent; to move a child, remove it
// from the old parent first. The parent holds one reference from here until detachChild or the
// destructor.
void Node::insertChild(Node* child, int z) {
    if (!child || child->m_parent || child == this) return;
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_arrival = ++g_arrivalCounter;
    child->markTransformDirty();
    m_children.push_back(child);
    // The child waits at the end of the list, and sorting is left to the next ordered read, so
    // adding many children costs one sort.
    m_childrenDirty = true;
    // A running parent has already sent its own enter calls, so a late child gets both of them
    // here.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Orders by z, then by arrival number. It is const because reads trigger it, which is why the list
// and its flag are mutable.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_arrival < b->m_arrival;
    });
    m_childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// When several children share the tag, the first in drawing order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->m_tag == tag) return c;
    return nullptr;
}
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->m_name == name) return c;
    return nullptr;
}

// The index refers to m_children as it stands now, so no sort may come between finding it and this
// call.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = m_children[index];
    // Erased before the exit calls, so a callback that asks to remove the same child again finds
    // nothing. The parent pointer stays set until those calls and the cleanup are over.
    m_children.erase(m_children.begin() + static_cast<long>(index));
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // This comes last because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
}
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The size is read again on each round because exit callbacks may change the list; children
    // they add are removed as well.
    while (!m_children.empty())
        detachChild(m_children.size() - 1, cleanup);
}
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}
// A fresh arrival number puts the child after its equals even when z is unchanged: with A and B
// both at 0, reorderChild(A, 0) gives B, A.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = z;
    child->m_arrival = ++g_arrivalCounter;
    m_childrenDirty = true;
}

size_t Node::countSubtree() const {
    size_t n = 1;
    for (Node* c : m_children)
        n += c->countSubtree();
    return n;
}

// --- stage ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited, so a child added by a callback enters at once through
    // insertChild. The serial is also taken first, which makes it smaller than those of the
    // children entered below.
    m_running = true;
    m_enterSerial = ++g_enterCounter;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->m_parent == this && !c->m_running) c->onEnter();
}
void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
}
void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->m_parent == this) c->onExitTransitionDidStart();
}
void Node::onExit() {
    // Cleared first, so a child added during the exit calls is not entered into a tree that is
    // leaving.
    m_running = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->m_parent == this && c->m_running) c->onExit();
}
// Order does not matter here, so the list is copied unsorted.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(m_children.begin(), m_children.end());
    for (auto& c : kids)
        c->cleanup();
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}
void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------------------

void Node::schedule(TimerCallback cb, const std::string& key) {
    schedule(std::move(cb), 0, kRepeatForever, 0, key);
}
void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, kRepeatForever, 0, key);
}
void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(cb), this, interval, repeat, delay, key);
}
void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    // The repeat count is for calls after the first, so 0 means a single call.
    schedule(std::move(cb), 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}
void Node::scheduleUpdate() {
    // The lambda holds a bare this, which is sound only because the destructor unschedules this
    // target. The timer's key is "update", so unschedule("update") stops it.
    schedule([this](float dt) { update(dt); }, "update");
}

void Node::describe(nlohmann::json&) const {}

void Node::draw(DrawList&, const AffineTransform&, float) const {}

} // namespace engine
