// SPDX-License-Identifier: Apache-2.0
// The audio engine the game plays through: one music channel and numbered sound effects.
#pragma once

#include <memory>
#include <string>

namespace audio {

/// Music and effects; every backend (recording, SDL2_mixer) implements this.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    /// Starts an effect and returns its id: never 0 and never reused within the process.
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

/// The engine the game plays through. It sends every call to the trace, plays each voice line
/// in the current language (VoiceLanguage) and hands the call to the installed backend, so
/// every backend gets the same names and the same trace.
AudioEngine& engine();
/// Installs a backend (null: a RecordingAudio); the previous one is destroyed.
void setEngine(std::unique_ptr<AudioEngine> backend);
/// The installed backend.
AudioEngine& backend();

/// Plays nothing and keeps the state: the simulator's backend, and the base of the real ones'
/// bookkeeping.
class RecordingAudio : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

    const std::string& currentMusic() const { return m_music; }
    bool musicPaused() const { return m_musicPaused; }

protected:
    unsigned m_nextId = 1;
    std::string m_music;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

} // namespace audio
