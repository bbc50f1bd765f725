// The installed audio backend and the recording backend that plays nothing.
#include "audio/AudioEngine.h"

#include "engine/base/Log.h"

namespace audio {

namespace {
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}
} // namespace

AudioEngine& engine() {
    auto& backend = slot();
    if (!backend) backend = std::make_unique<RecordingAudio>();
    return *backend;
}

void setEngine(std::unique_ptr<AudioEngine> backend) {
    slot() = std::move(backend);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    m_music = file;
    m_musicPaused = false;
    if (engine::trace::enabled()) engine::trace::emit("music.play", {{"file", file}, {"loop", loop}});
}

void RecordingAudio::pauseBackgroundMusic() {
    m_musicPaused = true;
    engine::trace::emit("music.pause");
}

void RecordingAudio::resumeBackgroundMusic() {
    m_musicPaused = false;
    engine::trace::emit("music.resume");
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = volume;
    if (engine::trace::enabled()) engine::trace::emit("music.volume", {{"value", volume}});
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = m_nextId++;
    // Wrapping past the last id would hand out 0 and then reuse ids; stay on the last one.
    if (m_nextId == 0) m_nextId = id;
    if (engine::trace::enabled())
        engine::trace::emit("sfx.play", {{"file", file}, {"id", id}, {"loop", loop}});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    if (engine::trace::enabled()) engine::trace::emit("sfx.stop", {{"id", id}});
}

void RecordingAudio::stopAllEffects() {
    engine::trace::emit("sfx.stopAll");
}
void RecordingAudio::pauseAllEffects() {
    engine::trace::emit("sfx.pauseAll");
}
void RecordingAudio::resumeAllEffects() {
    engine::trace::emit("sfx.resumeAll");
}

void RecordingAudio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    if (engine::trace::enabled()) engine::trace::emit("sfx.volume", {{"value", volume}});
}

} // namespace audio
