// SPDX-License-Identifier: Apache-2.0
// The scene-graph node: transform, children in drawing order, actions and timers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
struct ActionTargetEntry;
class TextureUse;
class DrawList;
class Sprite;

/// Every-frame, interval and one-shot timer callback; receives the elapsed time.
using TimerCallback = std::function<void(float)>;

/// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = 0xfffffffeu;

/// A node of the scene graph. Children are kept sorted by z-order, then by arrival.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init() { return true; }

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    /// Anchor as a fraction of the content size: the pivot of scale and rotation.
    void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }
    /// When on (layers, scenes), the position places the node's origin, not its anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    void setScale(float s) { setScaleX(s), setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx), setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    /// The x scale (nodes scaled unevenly report x, as the engine always has).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    /// Rotation in degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    /// Rotations about the horizontal (x) and vertical (y) axes, in degrees; drawn as the
    /// foreshortening they cause (cos of the angle on the other axis).
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    float getRotationX() const { return m_rotationX; }
    float getRotationY() const { return m_rotationY; }

    /// Transform from this node's space to its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (axis-aligned, including scale and rotation).
    Rect getBoundingBox() const;
    /// The content rectangle in world (design) space.
    Rect getWorldBoundingBox() const;

    // --- appearance ------------------------------------------------------------------------
    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(unsigned char o) { m_opacity = o; }
    unsigned char getOpacity() const { return m_opacity; }
    /// When on, children are drawn with this node's opacity multiplied in.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    /// Opacity as drawn: own opacity times that of cascading ancestors.
    unsigned char getDisplayedOpacity() const;
    virtual void setColor(const Color3B& c) { m_color = c; }
    const Color3B& getColor() const { return m_color; }

    // --- identity --------------------------------------------------------------------------
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // --- children --------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return m_parent; }
    /// Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Removes a child; with cleanup its actions and timers (and its subtree's) stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    /// Counts this node and all its descendants.
    size_t countSubtree() const;

    // --- stage -----------------------------------------------------------------------------
    /// Called when the node (with its running parent) enters the stage; its timers and
    /// actions run from then on.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    /// Order in which running nodes entered the stage (later entries are larger).
    unsigned long getEnterSerial() const { return m_enterSerial; }

    // --- actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ----------------------------------------------------------------------------
    /// Calls `cb` every frame.
    void schedule(TimerCallback cb, const std::string& key);
    /// Calls `cb` every `interval` seconds (0: every frame).
    void schedule(TimerCallback cb, float interval, const std::string& key);
    /// Calls `cb` after `delay`, then `repeat` more times every `interval`.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    /// Calls `cb` once after `delay`. Already pending: the pending timer and its delay stay.
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// Calls the virtual update(dt) every frame.
    void scheduleUpdate();
    virtual void update(float) {}

    // --- drawing ---------------------------------------------------------------------------
    /// Adds this node's own quads (not its children's) to `list`; `world` is its transform to
    /// the design area and `opacity` its drawn opacity, 0..1. The plain node draws nothing.
    virtual void draw(DrawList& list, const AffineTransform& world, float opacity) const;
    /// Adds the pictures this node itself shows (not its children's), whether it is visible or
    /// not: the texture cache keeps them and the renderer their GPU copies.
    virtual void collectTextures(TextureUse&) const {}
    /// While this node is the screen on show, the sprite whose edge columns (or rows) are carried
    /// on into the bands beside a design area that keeps its shape; none for a plain node.
    virtual Sprite* getBandFill() const { return nullptr; }
    /// True for the root of a screen (a scene): drawn alone and without a parent, it is a whole
    /// frame, its design area laid out as on screen and its band fill beside it.
    virtual bool isScreenRoot() const { return false; }

    // --- description (simulator dumps) -----------------------------------------------------
    /// Kind of node shown in dumps ("Node", "Sprite", "Layer", ...).
    virtual const char* getDescriptionType() const { return "Node"; }
    /// Adds the kind-specific fields of a dump entry.
    virtual void describe(nlohmann::json& out) const;

public:
    Node();

protected:
    void markTransformDirty() { m_transformDirty = true; }
    /// Every way of adding a child ends here (containers that index their children hook in).
    virtual void insertChild(Node* child, int z);
    /// Every way of removing a child ends here.
    virtual void detachChild(size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0, m_rotationX = 0, m_rotationY = 0;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    bool m_cascadeOpacity = false;
    unsigned char m_opacity = 255;
    Color3B m_color;
    int m_tag = -1;
    std::string m_name;
    int m_localZOrder = 0;
    unsigned long m_arrival = 0;
    unsigned long m_enterSerial = 0;
    bool m_running = false;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;

private:
    friend class ActionManager;
    /// The action manager's slot for this node's actions (null while it has none).
    ActionTargetEntry* m_actionEntry = nullptr;
};

/// Tag meaning "no tag".
constexpr int kInvalidTag = -1;

} // namespace engine
