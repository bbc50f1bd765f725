// SPDX-License-Identifier: Apache-2.0
#include "game/effects/SoundAction.h"

#include "audio/AudioEngine.h"

SoundAction* SoundAction::create(const std::string& fileName, float duration) {
    auto* a = new SoundAction();
    if (!a->init(fileName, duration)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
bool SoundAction::init(const std::string& fileName, float duration) {
    if (!initWithDuration(duration)) return false;
    m_fileName = fileName;
    return true;
}
void SoundAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart (inside a repeat) plays the file again; the stop that follows silences the latest.
    m_soundId = audio::engine().playEffect(m_fileName, false);
}
void SoundAction::stop() {
    // Only an action that is running has an effect of its own playing.
    bool wasRunning = isRunning();
    ActionInterval::stop();
    if (wasRunning) audio::engine().stopEffect(m_soundId);
}
const std::string& SoundAction::getFileName() const {
    return m_fileName;
}
unsigned SoundAction::getID() const {
    return m_soundId;
}
SoundAction* SoundAction::reverse() const {
    return create(getFileName(), m_duration);
}
SoundAction* SoundAction::clone() const {
    return create(getFileName(), m_duration);
}
