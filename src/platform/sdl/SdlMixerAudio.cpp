// SPDX-License-Identifier: Apache-2.0
// SDL2_mixer playback. Effect ids map to a channel and that channel's generation at start;
// stopping an id whose channel has moved on to another sound does nothing.
#include "platform/sdl/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace audio {
namespace {
// Clamps first, so an out-of-range volume cannot leave SDL2_mixer's scale of 0 to MIX_MAX_VOLUME
// (128); 0.5 gives 64 and 1.7 gives 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

SdlMixerAudio::SdlMixerAudio(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("audio: no sound system (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("audio: no sound device (%s); playing silently", Mix_GetError());
        // The destructor returns early while m_open is false, so the audio subsystem has to be
        // released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    // Both tables take the size SDL2_mixer reports, not the one asked for, because playEffect()
    // indexes them by channel number.
    int n = Mix_AllocateChannels(std::max(1, channels));
    m_generation.assign(static_cast<size_t>(n), 0);
    m_owner.assign(static_cast<size_t>(n), 0);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!m_open) return;
    // Playback stops and the music and chunks are freed while the device is still open;
    // Mix_CloseAudio() comes after them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [file, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudio::playBackgroundMusic(file, loop);
    if (!m_open) return;
    // The old music must be gone before m_musicBytes is replaced below, since it streams from that
    // buffer. Clearing m_music also keeps hasMusic() false if the new file fails.
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    // A file that cannot be read is logged by FileUtils (once, with the cause): silence.
    std::optional<std::string> bytes = engine::FileUtils::getInstance().readDataFile(file);
    if (!bytes) return;
    m_musicBytes = std::move(*bytes);
    m_music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size())), 1);
    if (!m_music) {
        engine::log("audio: cannot read music '%s': %s", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(m_musicVolume));
    // Mix_PlayMusic() counts plays, so 1 means once; Mix_PlayChannel() in playEffect() counts
    // extra repeats, so there 0 means once.
    Mix_PlayMusic(m_music, loop ? -1 : 1);
}

void SdlMixerAudio::pauseBackgroundMusic() {
    RecordingAudio::pauseBackgroundMusic();
    if (m_open) Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    RecordingAudio::resumeBackgroundMusic();
    if (m_open) Mix_ResumeMusic();
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    RecordingAudio::setBackgroundMusicVolume(volume);
    if (m_open) Mix_VolumeMusic(mixVolume(volume));
}

// Loads each file once and keeps the result, null included, so a failed file is not read again on
// later plays.
Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    // A file that cannot be read is logged by FileUtils (once, with the cause): silence.
    if (std::optional<std::string> bytes = engine::FileUtils::getInstance().readDataFile(file)) {
        // The samples are decoded in full here, so `bytes` may go out of scope, unlike the music's
        // buffer.
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (!c) engine::log("audio: cannot read sound '%s': %s", file.c_str(), Mix_GetError());
    }
    m_chunks[file] = c;
    return c;
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = RecordingAudio::playEffect(file, loop);
    if (!m_open) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // The id is still returned without an entry in m_playing, so channelOf() gives -1 for it.
    if (channel < 0 || static_cast<size_t>(channel) >= m_generation.size()) {
        engine::log("audio: every channel is busy; '%s' not played", file.c_str());
        return id;
    }
    Mix_Volume(channel, mixVolume(m_effectsVolume));
    auto ch = static_cast<size_t>(channel);
    // Drops the entry of the channel's previous sound, which stays in m_playing when a sound ends
    // by itself. If id 7 held channel 3 at generation 1 and id 12 now takes it, entry 7 goes and
    // 12 is stored with generation 2.
    m_playing.erase(m_owner[ch]);
    ++m_generation[ch];
    m_owner[ch] = id;
    m_playing[id] = {channel, m_generation[ch]};
    return id;
}

int SdlMixerAudio::channelOf(unsigned id) const {
    auto it = m_playing.find(id);
    if (it == m_playing.end()) return -1;
    auto ch = static_cast<size_t>(it->second.channel);
    if (m_generation[ch] != it->second.generation) return -1;
    // An ended sound keeps its entry until its channel is reused, so the mixer is asked too; a
    // paused channel still counts as playing.
    return Mix_Playing(it->second.channel) ? it->second.channel : -1;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    RecordingAudio::stopEffect(id);
    if (!m_open) return;
    auto it = m_playing.find(id);
    if (it == m_playing.end()) return;
    // Copied because erasing the entry invalidates the iterator.
    Playing p = it->second;
    m_playing.erase(it);
    if (m_generation[static_cast<size_t>(p.channel)] == p.generation) Mix_HaltChannel(p.channel);
}

void SdlMixerAudio::stopAllEffects() {
    RecordingAudio::stopAllEffects();
    if (!m_open) return;
    Mix_HaltChannel(-1);
    // Generations are left as they are; the next start on a channel bumps its own.
    m_playing.clear();
}

void SdlMixerAudio::pauseAllEffects() {
    RecordingAudio::pauseAllEffects();
    if (m_open) Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    RecordingAudio::resumeAllEffects();
    if (m_open) Mix_Resume(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    RecordingAudio::setEffectsVolume(volume);
    // Channel -1 means all of them, so sounds already playing change too.
    if (m_open) Mix_Volume(-1, mixVolume(volume));
}

} // namespace audio
