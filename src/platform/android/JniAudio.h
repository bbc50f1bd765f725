// SPDX-License-Identifier: Apache-2.0
// The game's sound on a phone: every call goes to the host's audio class, which a real host
// backs with the platform's sound pool (effects) and media player (music).
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/EffectStreams.h"
#include "platform/android/JniHostBridge.h"

namespace android_host {

/// Plays through the host's audio class. Keeps the recording backend's bookkeeping (ids,
/// volumes; the engine in front of it keeps the trace). The library's effect ids (never 0, never reused) map
/// to the host's stream ids: a sound the host answered 0 for (still loading) and an id whose stream the host
/// has since given to another sound are never stopped through the other sound's stream.
class JniAudio : public audio::RecordingAudio {
public:
    JniAudio(JavaVM* vm, JNIEnv* env, const char* classPath);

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

private:
    void call(const char* name, const char* signature, const jvalue* args = nullptr);

    std::unique_ptr<HostClass> m_host;
    audio::EffectStreams m_streams;
};

} // namespace android_host
