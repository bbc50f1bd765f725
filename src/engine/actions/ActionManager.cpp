// SPDX-License-Identifier: Apache-2.0
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Stores each node's actions in an entry that the node also points to, and steps them in order.
// Every stored action holds one reference, given back when it is removed or finishes. Removal only
// empties the slot, because a callback may remove actions while update walks the same vectors by
// index. The emptied slots and unused entries are cleared by compact once update has finished its
// walk.
ActionManager::~ActionManager() {
    for (ActionTargetEntry* e : m_entries) {
        for (Action* a : e->actions)
            if (a) a->release();
        // A node that outlives the manager must not keep a pointer to the deleted entry.
        if (e->target) e->target->m_actionEntry = nullptr;
        delete e;
    }
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    ActionTargetEntry* e = target->m_actionEntry;
    if (!e) {
        e = new ActionTargetEntry{target, {}};
        target->m_actionEntry = e;
        m_entries.push_back(e);
    }
    action->retain();
    // An action added during frame 5's scheduler step gets 6 and is skipped while m_frame is 5.
    // Outside that step, 0 lets the next update run it.
    action->m_startFrame = m_deferNew ? m_frame + 1 : 0;
    e->actions.push_back(action);
    action->startWithTarget(target);
}

namespace {
// Takes an action out of its slot; it is stopped and released by the caller.
void stopAndRelease(Action* a) {
    if (a->isRunning()) a->stop();
    a->release();
}
} // namespace

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    ActionTargetEntry* e = action->getTarget()->m_actionEntry;
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    *it = nullptr;
    // The slot is already empty when the action's stop() runs, so a callback that removes the same
    // action again finds nothing and cannot release it twice.
    m_needsCompact = true;
    stopAndRelease(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || !target->m_actionEntry) return;
    ActionTargetEntry* e = target->m_actionEntry;
    // Slots are emptied first so that a stop() which touches this node sees a clean state.
    std::vector<Action*> removed;
    for (Action*& a : e->actions) {
        if (a) removed.push_back(a);
        a = nullptr;
    }
    m_needsCompact = true;
    for (Action* a : removed)
        stopAndRelease(a);
}

// Removes only the first match in the order of adding; others with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || !target->m_actionEntry) return nullptr;
    for (Action* a : target->m_actionEntry->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    if (!target || !target->m_actionEntry) return 0;
    size_t n = 0;
    for (Action* a : target->m_actionEntry->actions)
        if (a) ++n;
    return n;
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    if (!target || !target->m_actionEntry) return out;
    for (Action* a : target->m_actionEntry->actions)
        if (a) out.push_back(a);
    return out;
}

void ActionManager::forgetTarget(Node* target) {
    ActionTargetEntry* e = target->m_actionEntry;
    if (!e) return;
    removeAllActionsFromTarget(target);
    // The entry itself must stay until compact, since update may be in the middle of walking it. A
    // null target makes update skip it.
    e->target = nullptr;
    target->m_actionEntry = nullptr;
    m_needsCompact = true;
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const ActionTargetEntry* e : m_entries)
        for (Action* a : e->actions)
            if (a) ++n;
    return n;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Indices are re-read on every turn: callbacks may add or remove actions and nodes.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        ActionTargetEntry* e = m_entries[i];
        Node* target = e->target;
        // Actions of a node that is not running get no time, so they resume later where they left
        // off.
        if (!target || !target->isRunning()) continue;
        RefPtr<Node> keepTarget(target);
        for (size_t j = 0; j < e->actions.size(); ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            if (a->m_startFrame > m_frame) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            // The step may have removed this very action, which has then been stopped and released
            // already. Comparing the slot avoids doing both a second time.
            if (a->isDone() && j < e->actions.size() && e->actions[j] == a) {
                e->actions[j] = nullptr;
                m_needsCompact = true;
                stopAndRelease(a);
            }
        }
    }
    m_updating = false;
    if (m_needsCompact) compact();
}

void ActionManager::compact() {
    m_needsCompact = false;
    size_t out = 0;
    for (ActionTargetEntry* e : m_entries) {
        std::erase(e->actions, nullptr);
        if (!e->target || e->actions.empty()) {
            // A node that ran out of actions loses its entry, so its next action creates a new one
            // at the end of the order.
            if (e->target) e->target->m_actionEntry = nullptr;
            // Slots can be filled here only if the node is gone, for instance when a stop() added
            // an action while the node was being forgotten.
            for (Action* a : e->actions)
                a->release();
            delete e;
            continue;
        }
        // Kept entries slide forward over deleted ones without changing their order.
        m_entries[out++] = e;
    }
    m_entries.resize(out);
}

} // namespace engine
