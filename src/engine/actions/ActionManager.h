// SPDX-License-Identifier: Apache-2.0
// Runs the actions of every node, in the order the nodes first ran one.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

/// The actions of one node (internal to the manager and Node).
struct ActionTargetEntry {
    Node* target = nullptr;
    std::vector<Action*> actions;
};

/// Steps running actions each frame; safe against callbacks that add or remove actions or
/// nodes while it runs.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    /// Stops and removes one action.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// The running actions of `target`, in the order they were added (simulator dumps).
    std::vector<Action*> actionsOf(const Node* target) const;
    /// Forgets the node entirely (its destructor calls this).
    void forgetTarget(Node* target);
    /// Advances every action of every running node by dt.
    void update(float dt);
    /// Total of running actions (all nodes).
    size_t totalActions() const;
    /// Marks the start of frame `frame`'s scheduler step: actions added from now until
    /// endFrame() take their first step in the next frame.
    void beginFrame(unsigned long frame) {
        m_frame = frame;
        m_deferNew = true;
    }
    void endFrame() { m_deferNew = false; }

private:
    void compact();
    std::vector<ActionTargetEntry*> m_entries;
    bool m_updating = false;
    bool m_needsCompact = false;
    bool m_deferNew = false;
    unsigned long m_frame = 0;
};

} // namespace engine
