// SPDX-License-Identifier: Apache-2.0
// Timers: every-frame, interval and one-shot callbacks of nodes, then the actions.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/actions/ActionManager.h"

namespace engine {

class Node;

/// Fires timers in the order they were scheduled, then steps the actions. A timer or action
/// created while the scheduler runs starts counting from the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    /// Frees every timer still pending.
    ~Scheduler();

    /// Schedules `cb` on `target` under `key`: first after `delay` (or `interval` when delay is
    /// 0), then every `interval`, `repeat` more times (kRepeatForever: until unscheduled). When
    /// the key is already scheduled the pending timer and its first delay stay; only its
    /// interval changes. A null target always runs; a node's timers run while it is running.
    void schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    /// One frame: timers, then actions.
    void update(float dt);
    ActionManager& getActionManager() { return m_actions; }
    size_t timerCount() const { return m_index.size(); }
    /// True while update() runs (new timers and actions then wait for the next frame).
    bool isUpdating() const { return m_updating; }

private:
    struct Timer {
        Callback cb;
        const Node* target;
        std::string key;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed = 0;
        unsigned fired = 0;
        bool useDelay = false;
        bool alive = true;
        unsigned long startFrame = 0;
    };
    struct KeyHash {
        size_t operator()(const std::pair<const Node*, std::string>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31);
        }
    };
    void compact();

    std::vector<Timer*> m_timers;
    std::unordered_map<std::pair<const Node*, std::string>, Timer*, KeyHash> m_index;
    ActionManager m_actions;
    bool m_updating = false;
    bool m_needsCompact = false;
    unsigned long m_frame = 0;
};

} // namespace engine
