// SPDX-License-Identifier: Apache-2.0
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

// Keeps the time for actions: an interval adds up what it is given, turns it into progress and
// returns the surplus, while an instant fires once and returns all its time. Starting resets that
// state, so an action can run again.
void Action::startWithTarget(Node* target) {
    m_target = target;
    m_started = true;
}
void Action::stop() {
    m_started = false;
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0;
    return true;
}
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}
float ActionInterval::step(float dt) {
    m_elapsed += dt;
    if (m_duration <= 0) {
        update(1.0f);
        return dt;
    }
    bool done = isDone();
    update(done ? 1.0f : static_cast<float>(std::min(1.0, m_elapsed / m_duration)));
    // With a duration of 0.5 and 0.4 elapsed, a step of 0.2 returns about 0.1.
    return done ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}
bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}
float ActionInstant::step(float dt) {
    if (!m_done) {
        m_done = true;
        update(1.0f);
    }
    return dt;
}

} // namespace engine
