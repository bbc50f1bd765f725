// SPDX-License-Identifier: Apache-2.0
// The engine the game plays through, the installed backend behind it, and the recording backend
// that plays nothing.
#include "audio/AudioEngine.h"

#include <nlohmann/json.hpp>

#include "audio/VoiceLanguage.h"
#include "engine/base/Log.h"

namespace audio {

namespace {

/// Traces each call with the name the game gave, resolves voice lines to the current language's
/// file and forwards everything to the backend.
class GameAudio : public AudioEngine {
public:
    // Creates a recording backend on first use, so callers get a valid object even when nothing
    // was installed or a null was.
    AudioEngine& backend() {
        if (!m_backend) m_backend = std::make_unique<RecordingAudio>();
        return *m_backend;
    }
    // Destroys the previous backend, so references obtained from backend() before this call
    // dangle. Volumes and playing music are not carried over to the new one.
    void install(std::unique_ptr<AudioEngine> b) { m_backend = std::move(b); }

    void playBackgroundMusic(const std::string& file, bool loop) override {
        SoundSource source = VoiceLanguage::instance().resolve(file);
        // Checking first spares building the field list when tracing is off. The trace keeps the
        // name the game gave, while the backend receives the resolved path.
        if (engine::trace::enabled())
            engine::trace::emit("music.play", {{"file", file}, {"loop", loop}, {"lang", source.lang}});
        backend().playBackgroundMusic(source.path, loop);
    }
    void pauseBackgroundMusic() override {
        engine::trace::emit("music.pause");
        backend().pauseBackgroundMusic();
    }
    void resumeBackgroundMusic() override {
        engine::trace::emit("music.resume");
        backend().resumeBackgroundMusic();
    }
    void setBackgroundMusicVolume(float volume) override {
        if (engine::trace::enabled()) engine::trace::emit("music.volume", {{"value", volume}});
        backend().setBackgroundMusicVolume(volume);
    }
    // Being const, this cannot create the backend as the setters do, so it answers full volume,
    // 1.0, until one exists.
    float getBackgroundMusicVolume() const override {
        return m_backend ? m_backend->getBackgroundMusicVolume() : 1.0f;
    }
    unsigned playEffect(const std::string& file, bool loop) override {
        SoundSource source = VoiceLanguage::instance().resolve(file);
        // Plays before tracing, unlike the other calls, because the trace line needs the id the
        // backend returns.
        unsigned id = backend().playEffect(source.path, loop);
        if (engine::trace::enabled())
            engine::trace::emit("sfx.play",
                                {{"file", file}, {"id", id}, {"loop", loop}, {"lang", source.lang}});
        return id;
    }
    void stopEffect(unsigned id) override {
        if (engine::trace::enabled()) engine::trace::emit("sfx.stop", {{"id", id}});
        backend().stopEffect(id);
    }
    void stopAllEffects() override {
        engine::trace::emit("sfx.stopAll");
        backend().stopAllEffects();
    }
    void pauseAllEffects() override {
        engine::trace::emit("sfx.pauseAll");
        backend().pauseAllEffects();
    }
    void resumeAllEffects() override {
        engine::trace::emit("sfx.resumeAll");
        backend().resumeAllEffects();
    }
    void setEffectsVolume(float volume) override {
        if (engine::trace::enabled()) engine::trace::emit("sfx.volume", {{"value", volume}});
        backend().setEffectsVolume(volume);
    }
    float getEffectsVolume() const override { return m_backend ? m_backend->getEffectsVolume() : 1.0f; }

private:
    // Owned here; null until install() or the first forwarded call.
    std::unique_ptr<AudioEngine> m_backend;
};

// A local static is built on the first call, so code running during static initialisation can
// already use it.
GameAudio& game() {
    static GameAudio front;
    return front;
}

} // namespace

// Hands out the front, not the backend, so a reference kept by a caller survives setEngine().
AudioEngine& engine() {
    return game();
}

void setEngine(std::unique_ptr<AudioEngine> backend) {
    game().install(std::move(backend));
}

// Calls made on this reference skip both the trace and the voice language lookup.
AudioEngine& backend() {
    return game().backend();
}

// New music starts unpaused, even if the previous track was paused.
void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    m_music = file;
    m_musicPaused = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    m_musicPaused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    m_musicPaused = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = volume;
}

unsigned RecordingAudio::playEffect(const std::string&, bool) {
    // With a 32-bit unsigned, handing out 4294967295 wraps m_nextId to 0; it is set back to
    // 4294967295, which every later call then returns.
    unsigned id = m_nextId++;
    // Wrapping past the last id would hand out 0 and then reuse ids; stay on the last one.
    if (m_nextId == 0) m_nextId = id;
    return id;
}

// Effects leave no state behind beyond the id counter, so there is nothing to stop, pause or
// resume.
void RecordingAudio::stopEffect(unsigned) {}
void RecordingAudio::stopAllEffects() {}
void RecordingAudio::pauseAllEffects() {}
void RecordingAudio::resumeAllEffects() {}

void RecordingAudio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
}

} // namespace audio
