// SPDX-License-Identifier: Apache-2.0
// The SDL2_mixer audio backend: one music stream and a pool of effect channels.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace audio {

/// Plays music and effects through SDL2_mixer. Keeps the recording backend's bookkeeping (ids,
/// volumes); without a sound device it stays silent and says so once.
class SdlMixerAudio : public RecordingAudio {
public:
    /// Opens the audio device with `channels` effect channels.
    explicit SdlMixerAudio(int channels = 32);
    ~SdlMixerAudio() override;

    /// True when a sound device is open.
    bool isOpen() const { return m_open; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    /// The channel effect `id` still plays on, or -1 when it has ended or was replaced.
    int channelOf(unsigned id) const;
    /// True when the last music asked for was read and decoded (it may have ended since).
    bool hasMusic() const { return m_music != nullptr; }

private:
    Mix_Chunk* chunk(const std::string& file);

    struct Playing {
        int channel;
        unsigned generation;
    };
    bool m_open = false;
    Mix_Music* m_music = nullptr;
    std::string m_musicBytes; // the music file's bytes, which SDL2_mixer reads while it plays
    std::unordered_map<std::string, Mix_Chunk*> m_chunks; // null for files that failed to load
    std::unordered_map<unsigned, Playing> m_playing;
    /// Bumped each time a channel starts a new sound, so an old id never reaches the new one.
    std::vector<unsigned> m_generation;
    std::vector<unsigned> m_owner; // id last started on each channel
};

} // namespace audio
