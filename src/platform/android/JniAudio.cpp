// SPDX-License-Identifier: Apache-2.0
#include "platform/android/JniAudio.h"

#include <algorithm>

namespace android_host {

namespace {
// Passes each sound operation to a static method of the host's audio class, after RecordingAudio
// has done its own part. Operations without a string go through call(), while the two that start a
// sound open a LocalFrame for the file name. playEffect records which host stream belongs to an
// effect id in m_streams, and the stop methods use up or clear those records.
constexpr const char* kPlayMusic = "(Ljava/lang/String;Z)V";
constexpr const char* kNoArgs = "()V";
constexpr const char* kVolume = "(F)V";
constexpr const char* kPlayEffect = "(Ljava/lang/String;ZF)I";
constexpr const char* kStopEffect = "(I)V";

jvalue floatArg(float v) {
    jvalue a;
    // The host gets 1.0 for a volume of 1.5 and 0.0 for -0.2. The base class is given the value as
    // it came.
    a.f = std::clamp(v, 0.0f, 1.0f);
    return a;
}
} // namespace

JniAudio::JniAudio(JavaVM* vm, JNIEnv* env, const char* classPath)
    : m_host(std::make_unique<HostClass>(vm, env, classPath)) {}

void JniAudio::call(const char* name, const char* signature, const jvalue* args) {
    JNIEnv* env = m_host->env();
    if (!env) return;
    m_host->callVoid(env, name, signature, args);
}

void JniAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudio::playBackgroundMusic(file, loop);
    JNIEnv* env = m_host->env();
    if (!env) return;
    LocalFrame frame(env, 4);
    if (!frame.ok()) return;
    // The order and the union members must follow the signature, here a string and then a boolean:
    // JNI does not check a jvalue against it.
    jvalue args[2];
    args[0].l = frame.string(file);
    args[1].z = loop ? JNI_TRUE : JNI_FALSE;
    if (args[0].l) m_host->callVoid(env, "playMusic", kPlayMusic, args);
}

void JniAudio::pauseBackgroundMusic() {
    RecordingAudio::pauseBackgroundMusic();
    call("pauseMusic", kNoArgs);
}

void JniAudio::resumeBackgroundMusic() {
    RecordingAudio::resumeBackgroundMusic();
    call("resumeMusic", kNoArgs);
}

void JniAudio::setBackgroundMusicVolume(float volume) {
    RecordingAudio::setBackgroundMusicVolume(volume);
    jvalue v = floatArg(volume);
    call("setMusicVolume", kVolume, &v);
}

unsigned JniAudio::playEffect(const std::string& file, bool loop) {
    // This id is returned on every path, so the caller gets one even when the host plays nothing.
    unsigned id = RecordingAudio::playEffect(file, loop);
    JNIEnv* env = m_host->env();
    if (!env) return id;
    // Stays empty when the call could not be made or threw, and then no stream is recorded.
    std::optional<jint> stream;
    {
        LocalFrame frame(env, 4);
        if (!frame.ok()) return id;
        jvalue args[3];
        args[0].l = frame.string(file);
        args[1].z = loop ? JNI_TRUE : JNI_FALSE;
        args[2] = floatArg(m_effectsVolume);
        if (args[0].l) stream = m_host->callInt(env, "playEffect", kPlayEffect, args);
    }
    // 0 (or less): the host plays nothing for it yet, so there is nothing to stop later.
    if (stream) m_streams.started(id, *stream, loop);
    return id;
}

void JniAudio::stopEffect(unsigned id) {
    RecordingAudio::stopEffect(id);
    int stream = m_streams.take(id);
    // Zero means no host stream is known for this id, so there is nothing to ask the host for.
    if (!stream) return;
    jvalue s;
    s.i = stream;
    call("stopEffect", kStopEffect, &s);
}

void JniAudio::stopAllEffects() {
    RecordingAudio::stopAllEffects();
    // Forgetting the streams keeps a later stopEffect with an old id from reaching a stream the
    // host has reused.
    m_streams.clear();
    call("stopAllEffects", kNoArgs);
}

void JniAudio::pauseAllEffects() {
    RecordingAudio::pauseAllEffects();
    call("pauseAllEffects", kNoArgs);
}

void JniAudio::resumeAllEffects() {
    RecordingAudio::resumeAllEffects();
    call("resumeAllEffects", kNoArgs);
}

void JniAudio::setEffectsVolume(float volume) {
    RecordingAudio::setEffectsVolume(volume);
    jvalue v = floatArg(volume);
    call("setEffectsVolume", kVolume, &v);
}

} // namespace android_host
