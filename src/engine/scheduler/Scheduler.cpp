// SPDX-License-Identifier: Apache-2.0
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Timer* t : m_timers)
        delete t;
}

void Scheduler::schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    auto it = m_index.find({target, key});
    if (it != m_index.end()) {
        // Already pending: keep it and its first delay; only the interval follows the new call.
        it->second->interval = interval;
        return;
    }
    auto* t = new Timer{std::move(cb), target, key, std::max(0.0f, interval), repeat, std::max(0.0f, delay)};
    t->useDelay = t->delay > 0;
    t->startFrame = m_updating ? m_frame + 1 : 0;
    m_timers.push_back(t);
    m_index.emplace(std::make_pair(static_cast<const Node*>(target), key), t);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    auto it = m_index.find({target, key});
    if (it == m_index.end()) return;
    it->second->alive = false;
    m_index.erase(it);
    m_needsCompact = true;
    if (!m_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    bool any = false;
    for (Timer* t : m_timers) {
        if (t->alive && t->target == target) {
            t->alive = false;
            m_index.erase({t->target, t->key});
            any = true;
        }
    }
    if (any) {
        m_needsCompact = true;
        if (!m_updating) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return m_index.count({target, key}) != 0;
}

void Scheduler::update(float dt) {
    m_updating = true;
    ++m_frame;
    m_actions.beginFrame(m_frame);
    // Walk by index and re-read the slot: callbacks may schedule or cancel timers.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* t = m_timers[i];
        if (!t->alive) continue;
        if (t->startFrame > m_frame) continue;
        if (t->target && !t->target->isRunning()) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) continue;
        float elapsed = static_cast<float>(t->elapsed);
        // An every-frame timer hands each call the time since its last call; a timed one keeps
        // what ran past its due time for the next period.
        t->elapsed = due > 0 ? std::max(0.0, t->elapsed - due) : 0.0;
        t->useDelay = false;
        ++t->fired;
        bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        if (last) {
            // Removed before the call, so the callback may schedule the same key again.
            t->alive = false;
            m_index.erase({t->target, t->key});
            m_needsCompact = true;
        }
        // A timer cancelled during its own call stays allocated until compact(), so this is safe;
        // the target is held for the call so a callback that removes its own node may still use it.
        RefPtr<Node> keepTarget(const_cast<Node*>(t->target));
        t->cb(elapsed);
    }
    m_actions.update(dt);
    m_actions.endFrame();
    m_updating = false;
    if (m_needsCompact) compact();
}

void Scheduler::compact() {
    m_needsCompact = false;
    size_t out = 0;
    for (Timer* t : m_timers) {
        if (!t->alive) {
            delete t;
            continue;
        }
        m_timers[out++] = t;
    }
    m_timers.resize(out);
}

} // namespace engine
