// SPDX-License-Identifier: Apache-2.0
// Sound on the page: the audio engine whose calls the page's host script plays with Web Audio.
#pragma once

#include "audio/AudioEngine.h"

namespace web {

/// Keeps the recording backend's bookkeeping (ids, volumes, trace events) and hands every call
/// to the page's sound player, which finds the sound by its data file's name. Effect ids go to
/// the page as they are: a stop reaches only the sound started with that id.
class WebAudio : public audio::RecordingAudio {
public:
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
};

} // namespace web
