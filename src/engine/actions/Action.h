// SPDX-License-Identifier: Apache-2.0
// Actions: things that happen to a node over time. Every action advances by the time it is
// given and hands back what it did not use, so a sequence moves into its next step within
// the same frame.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;
class ActionManager;

/// Base of every action.
class Action : public Ref {
public:
    /// A fresh, unstarted copy.
    virtual Action* clone() const = 0;
    /// The action that undoes this one, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    /// Begins running on `target` (resets the elapsed time).
    virtual void startWithTarget(Node* target);
    /// Ends the action: when it finished, or earlier when it is removed from its node.
    virtual void stop();
    /// Advances by `dt` seconds and returns the part of `dt` left over once the action is done
    /// (0 while it still runs).
    virtual float step(float dt) = 0;
    /// Sets the progress, 0..1 (called by step, and by wrappers such as easings).
    virtual void update(float) {}
    virtual bool isDone() const = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    /// True between startWithTarget and stop.
    bool isRunning() const { return m_started; }
    /// Kind of action shown in dumps ("MoveTo", "Sequence", ...).
    virtual const char* getDescriptionType() const { return "Action"; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
    bool m_started = false;

private:
    friend class ActionManager;
    /// Set by the action manager for an action added while the frame's scheduler step runs, so
    /// that it begins counting with the next frame.
    unsigned long m_startFrame = 0;
};

/// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float m_duration = 0;
};

/// Times within this much of each other count as equal, so that n frames of 1/60 s finish an
/// action of n/60 s however the floats round.
constexpr double kTimeEpsilon = 1e-5;

/// An action that runs over its duration; subclasses implement update(t) with t in 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double m_elapsed = 0;
};

/// An action that happens at once (its update(1) runs on its first step).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool m_done = false;
};

} // namespace engine
