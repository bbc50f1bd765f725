// SPDX-License-Identifier: Apache-2.0
// Every Java method the library looks up in its host: the static methods it calls and the
// native methods it registers. A host class lacking one makes that call a silent no-op on a
// phone, so this list is checked against the reference host's compiled classes in the tests,
// and a lookup missing from it is logged (docs/host-guide.md describes each one).
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "game/app/AppEntry.h"

namespace android_host {

/// The host class a method belongs to (the class paths are build settings, ZB_HOST_*).
enum class HostClassId { Activity, ActivityBase, JniHelper, Analytics, Renderer, Audio, Text, Assets };

struct HostMethod {
    HostClassId cls;
    const char* name;
    /// The JNI signature; "@activity" stands for the activity class's path.
    const char* signature;
    /// True for a native method the host declares and the library registers.
    bool native;
};

/// The JNI signature of a native method of the game's (game::kNativeMethods).
constexpr const char* nativeMethodSignature(game::NativeArgument argument) {
    return argument == game::NativeArgument::Text ? "(Ljava/lang/String;)V" : "()V";
}

/// The methods of the host's other than the game's native methods.
// clang-format off
inline constexpr HostMethod kLibraryMethods[] = {
    {HostClassId::Activity, "showMore", "()L@activity;", false},
    {HostClassId::Activity, "hideMore", "()L@activity;", false},
    {HostClassId::Activity, "mainScreenTrue", "()L@activity;", false},
    {HostClassId::Activity, "mainScreenFalse", "()L@activity;", false},
    {HostClassId::Activity, "getInstance", "()L@activity;", false},
    {HostClassId::Activity, "call_multilang", "(Ljava/lang/String;)V", false},
    {HostClassId::ActivityBase, "showInterstitialAd", "()V", false},
    {HostClassId::JniHelper, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", false},
    {HostClassId::Analytics, "setTrackerWithTrackingId", "(Ljava/lang/String;)V", false},
    {HostClassId::Analytics, "sendScreen", "(Ljava/lang/String;)V", false},
    {HostClassId::Renderer, "nativeSetPaths", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
    {HostClassId::Renderer, "nativeSetFit", "(Ljava/lang/String;)V", true},
    {HostClassId::Renderer, "nativeSetStart", "(Ljava/lang/String;)V", true},
    {HostClassId::Renderer, "nativeInit", "(II)V", true},
    {HostClassId::Renderer, "nativeResize", "(II)V", true},
    {HostClassId::Renderer, "nativeRender", "()V", true},
    {HostClassId::Renderer, "nativeOnPause", "()V", true},
    {HostClassId::Renderer, "nativeOnResume", "()V", true},
    {HostClassId::Renderer, "nativeTouchesBegin", "(IFF)V", true},
    {HostClassId::Renderer, "nativeTouchesEnd", "(IFF)V", true},
    {HostClassId::Renderer, "nativeTouchesMove", "([I[F[F)V", true},
    {HostClassId::Renderer, "nativeTouchesCancel", "([I[F[F)V", true},
    {HostClassId::Renderer, "nativeKeyDown", "(I)Z", true},
    {HostClassId::Audio, "playMusic", "(Ljava/lang/String;Z)V", false},
    {HostClassId::Audio, "pauseMusic", "()V", false},
    {HostClassId::Audio, "resumeMusic", "()V", false},
    {HostClassId::Audio, "setMusicVolume", "(F)V", false},
    {HostClassId::Audio, "playEffect", "(Ljava/lang/String;ZF)I", false},
    {HostClassId::Audio, "stopEffect", "(I)V", false},
    {HostClassId::Audio, "stopAllEffects", "()V", false},
    {HostClassId::Audio, "pauseAllEffects", "()V", false},
    {HostClassId::Audio, "resumeAllEffects", "()V", false},
    {HostClassId::Audio, "setEffectsVolume", "(F)V", false},
    {HostClassId::Text, "drawText", "(Ljava/lang/String;Ljava/lang/String;F)[I", false},
    {HostClassId::Assets, "readAsset", "(Ljava/lang/String;)[B", false},
};
// clang-format on

/// Every method: the library's own, then the game's native methods on the JNI helper class.
inline constexpr auto kHostMethods = [] {
    std::array<HostMethod, std::size(kLibraryMethods) + std::size(game::kNativeMethods)> all{};
    auto next = std::copy(std::begin(kLibraryMethods), std::end(kLibraryMethods), all.begin());
    for (const game::NativeMethod& m : game::kNativeMethods)
        *next++ = {HostClassId::JniHelper, m.name, nativeMethodSignature(m.argument), true};
    return all;
}();

/// The class path of `cls` in this build.
const char* hostClassPath(HostClassId cls);
/// `signature` with "@activity" replaced by the activity class's path.
std::string resolvedSignature(const char* signature);
/// True when the library lists `name` with `signature` (resolved) on the class at `classPath`;
/// logs the first lookup of each one it does not list.
bool isListedHostMethod(const char* classPath, const char* name, const char* signature);

} // namespace android_host
