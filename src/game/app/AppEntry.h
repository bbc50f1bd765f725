// SPDX-License-Identifier: Apache-2.0
// What a platform calls to run the game: the renderer start-up hook, pause and resume, and the
// host's native methods.
#pragma once

#include <string>
#include <string_view>

namespace game {

/// How the 1024 x 768 design area is laid into the window. Exact fit stretches it to fill any
/// window; keep-shape shows it at its own 4:3 shape, centred and as large as fits, with the
/// screen's background carried on into the bands beside it (touches there are ignored), and
/// sets no tall-phone inset.
enum class ScreenFit { Exact, KeepShape };
/// Chosen by the host before the first rendererStarted; exact fit when it never says.
void setScreenFit(ScreenFit fit);
ScreenFit screenFit();
/// "exact" or "keep-shape"; false for any other text.
bool parseScreenFit(const std::string& text, ScreenFit& out);

/// The renderer start-up hook, called each time the rendering surface is created. The first
/// call builds the one GameApp and launches it; later calls only reload the GL state.
void rendererStarted(int width, int height);
/// The host went to the background.
void hostPaused();
/// The host came back to the foreground.
void hostResumed();

/// Native methods the host calls.
void nativeScaleMyView(const std::string& text);
void nativeSaveShareCallback();
void nativeIsAdColonyAdAvailable();
void nativeAdColonyVideoShown();

/// What a native method takes: nothing, or one text.
enum class NativeArgument { None, Text };
/// Where the host's call may run the method: at once on the host's thread (it only hands
/// values over through atomics), or on the game's thread (the shell queues it for the next frame).
enum class NativeThread { Any, Game };
/// A native method by the name the host declares it under (the JNI helper class's).
struct NativeMethod {
    const char* name;
    NativeArgument argument;
    NativeThread thread;
    void (*call)(const std::string& text); // `text` is "" for a method without one
};
/// Every native method of the host, once: the Android library registers these, the simulator's
/// `host` command and the monkey call them by name, and the reference host's check reads them.
// clang-format off
inline constexpr NativeMethod kNativeMethods[] = {
    {"ScaleMyView", NativeArgument::Text, NativeThread::Any, [](const std::string& t) { nativeScaleMyView(t); }},
    {"isAdColonyAdAvailable", NativeArgument::None, NativeThread::Game, [](const std::string&) { nativeIsAdColonyAdAvailable(); }},
    {"AdColonyVideoShown", NativeArgument::None, NativeThread::Game, [](const std::string&) { nativeAdColonyVideoShown(); }},
    {"saveShareCallback", NativeArgument::None, NativeThread::Game, [](const std::string&) { nativeSaveShareCallback(); }},
};
// clang-format on
/// The native method called `name`; null when there is none.
const NativeMethod* findNativeMethod(std::string_view name);

/// Ends the running game (director, app, textures, loaded store) and resets every shared
/// value, so the game can be launched again in the same process; the store file on disk stays.
void endGameAndResetState();

} // namespace game
