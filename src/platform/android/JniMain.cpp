// SPDX-License-Identifier: Apache-2.0
// The library's JNI side: load hook, the renderer's hooks and the host's native methods.
// Everything of the game runs on the host's rendering thread (the one calling nativeRender);
// host calls from other threads are handed over to it. The GLES2 renderer draws into the
// host's context; sound, text and packaged data files go through the host's classes.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <chrono>
#include <iterator>
#include <utility>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/app/AppEntry.h"
#include "host/HostClasses.h"
#include "platform/android/HostMethods.h"
#include "platform/android/JniAssets.h"
#include "platform/android/JniAudio.h"
#include "platform/android/JniHostBridge.h"
#include "platform/android/JniText.h"
#include "platform/shell/Runtime.h"
#include "render/Renderer.h"

namespace {

JavaVM* g_vm = nullptr;

// Host callbacks posted by host threads for the rendering thread's next frame. A callback
// posted again before it ran is moved to the end: the queue holds each callback once, in the
// order of their last calls, so a host that calls many times before the first frame (or faster
// than frames come) costs no memory, and what the callbacks store ends as the last call left it.
using HostCallback = void (*)();
std::mutex g_queueMutex;
std::vector<HostCallback> g_queue;
void postToGameThread(HostCallback fn) {
    std::lock_guard lock(g_queueMutex);
    std::erase(g_queue, fn);
    g_queue.push_back(fn);
}
void runPosted() {
    std::vector<HostCallback> work;
    {
        std::lock_guard lock(g_queueMutex);
        work.swap(g_queue);
    }
    for (auto& fn : work)
        fn();
}

std::string toString(JNIEnv* env, jstring s) {
    if (!s) return "";
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        android_host::clearException(env, "GetStringUTFChars");
        return "";
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The game of this process, on the host's rendering thread. It lives as long as the process:
// the host ends it without a word, and nothing of the game may run while the VM goes down.
shell::Runtime& runtime() {
    static auto* r = new shell::Runtime();
    return *r;
}
std::chrono::steady_clock::time_point g_lastFrame;
bool g_pathsSet = false;
// The EGL context current at the last nativeInit: a later call in the same one finds every GL
// object of the renderer still alive.
EGLContext g_context = EGL_NO_CONTEXT;
// The screen the host asked to start on (nativeSetStart), "" for the splash.
std::string g_startScreen;

// --- the renderer's hooks ------------------------------------------------------------------

void JNICALL nativeSetPaths(JNIEnv* env, jclass, jstring assets, jstring writable, jstring language) {
    // No folder: the host serves the data files from its package, by name.
    runtime().setFolders({toString(env, assets), toString(env, writable)});
    std::string code = toString(env, language);
    if (!code.empty()) engine::Application::setCurrentLanguageCode(code);
    g_pathsSet = true;
}

void JNICALL nativeSetFit(JNIEnv* env, jclass, jstring mode) {
    const std::string text = toString(env, mode);
    game::ScreenFit fit;
    if (game::parseScreenFit(text, fit))
        game::setScreenFit(fit);
    else
        engine::log("host: nativeSetFit: unknown mode '%s' (exact or keep-shape); the fit stays",
                    text.c_str());
}

void JNICALL nativeSetStart(JNIEnv* env, jclass, jstring screen) {
    g_startScreen = toString(env, screen);
}

void JNICALL nativeInit(JNIEnv*, jclass, jint width, jint height) {
    g_lastFrame = std::chrono::steady_clock::now();
    const EGLContext context = eglGetCurrentContext();
    if (runtime().launched()) {
        // A later call in the same context (the host made its surface again and kept its
        // context) frees what the renderer holds there; in a new context those objects died with
        // the old one. Either way every texture and atlas page is then uploaded again.
        if (context != EGL_NO_CONTEXT && context == g_context) runtime().renderer()->deleteGLObjects();
        g_context = context;
        runtime().surfaceRecreated(width, height);
        return;
    }
    g_context = context;
    if (!g_pathsSet)
        engine::log("host: error: nativeInit before nativeSetPaths: the store goes into a new temporary "
                    "folder, %s, and progress is lost at the next launch",
                    engine::FileUtils::getInstance().getWritablePath().c_str());
    shell::Launch launch;
    launch.width = width;
    launch.height = height;
    launch.start = g_startScreen;
    std::string error;
    if (runtime().launch(launch, &error))
        engine::log("host: %s", runtime().startReport().c_str());
    else
        engine::log("host: nativeInit: %s", error.c_str());
}

void JNICALL nativeResize(JNIEnv*, jclass, jint width, jint height) {
    runtime().resize(width, height);
}

float frameTime() {
#ifdef ZB_JNI_FIXED_FRAME_TIME
    // The test build steps the game as the simulator does, so their frames can be compared.
    return ZB_JNI_FIXED_FRAME_TIME;
#else
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - g_lastFrame).count();
    g_lastFrame = now;
    return dt;
#endif
}

void JNICALL nativeRender(JNIEnv*, jclass) {
    if (!runtime().launched()) return;
    runPosted();
    // The frame goes into whatever framebuffer the host has bound.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    runtime().renderer()->setTargetFramebuffer(static_cast<unsigned>(target));
    runtime().frame(frameTime());
}

void JNICALL nativeOnPause(JNIEnv*, jclass) {
    runtime().setPaused(true);
}
void JNICALL nativeOnResume(JNIEnv*, jclass) {
    runtime().setPaused(false);
}

void JNICALL nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    runtime().touches(engine::TouchPhase::Began, {{id, {x, y}}});
}
void JNICALL nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    runtime().touches(engine::TouchPhase::Ended, {{id, {x, y}}});
}
std::vector<engine::TouchPoint> readPoints(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<engine::TouchPoint> points;
    if (!ids || !xs || !ys) return points;
    jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) < n || env->GetArrayLength(ys) < n) return points;
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (android_host::clearException(env, "touch arrays")) return {};
    for (size_t i = 0; i < id.size(); ++i)
        points.push_back({id[i], {x[i], y[i]}});
    return points;
}
void JNICALL nativeTouchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    runtime().touches(engine::TouchPhase::Moved, readPoints(env, ids, xs, ys));
}
void JNICALL nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    runtime().touches(engine::TouchPhase::Cancelled, readPoints(env, ids, xs, ys));
}
jboolean JNICALL nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return runtime().keyNamed(shell::KeySource::Android, std::to_string(keyCode)) ? JNI_TRUE : JNI_FALSE;
}

// --- the host's native methods -------------------------------------------------------------

// The game's native methods, registered from game::kNativeMethods. One that is safe from any
// thread runs at once (the banner request hands its text over through atomics); the others are
// queued for the game thread's next frame, where the queue holds callbacks without a text.
constexpr bool textMethodsRunOnAnyThread() {
    for (const game::NativeMethod& m : game::kNativeMethods)
        if (m.argument == game::NativeArgument::Text && m.thread == game::NativeThread::Game) return false;
    return true;
}
static_assert(textMethodsRunOnAnyThread(), "the game thread's queue holds callbacks without a text");
template <size_t I> void runNativeOnGameThread() {
    game::kNativeMethods[I].call("");
}
template <size_t I> void JNICALL nativeWithText(JNIEnv* env, jclass, jstring text) {
    game::kNativeMethods[I].call(toString(env, text));
}
template <size_t I> void JNICALL nativeWithoutText(JNIEnv*, jclass) {
    if (game::kNativeMethods[I].thread == game::NativeThread::Any)
        game::kNativeMethods[I].call("");
    else
        postToGameThread(&runNativeOnGameThread<I>);
}
template <size_t... I> std::vector<JNINativeMethod> gameNativeMethods(std::index_sequence<I...>) {
    auto entry = [](const game::NativeMethod& m, void* withText, void* withoutText) {
        const bool text = m.argument == game::NativeArgument::Text;
        return JNINativeMethod{const_cast<char*>(m.name),
                               const_cast<char*>(android_host::nativeMethodSignature(m.argument)),
                               text ? withText : withoutText};
    };
    return {entry(game::kNativeMethods[I], reinterpret_cast<void*>(&nativeWithText<I>),
                  reinterpret_cast<void*>(&nativeWithoutText<I>))...};
}

// Registers each method on its own, so that a host class lacking one still gets the others.
void registerAll(JNIEnv* env, const char* classPath, const std::vector<JNINativeMethod>& methods) {
    jclass cls = env->FindClass(classPath);
    if (android_host::clearException(env, classPath) || !cls) {
        engine::log("host: no class %s for native methods", classPath);
        return;
    }
    for (const JNINativeMethod& m : methods) {
        android_host::isListedHostMethod(classPath, m.name, m.signature);
        if (env->RegisterNatives(cls, &m, 1) != JNI_OK || android_host::clearException(env, m.name))
            engine::log("host: %s has no native method %s%s", classPath, m.name, m.signature);
    }
    env->DeleteLocalRef(cls);
}

#define ZB_NATIVE(name, sig)                                                                                 \
    JNINativeMethod {                                                                                        \
        const_cast<char*>(#name), const_cast<char*>(sig), reinterpret_cast<void*>(name)                      \
    }

} // namespace

// Test builds of the library add diagnostics through this hook, which may read the game's
// runtime (the highlight the keys move); the product has none.
void zbRegisterProbeNatives(JNIEnv* env, const shell::Runtime& runtime) __attribute__((weak));

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    registerAll(env, ZB_HOST_RENDERER_CLASS,
                {ZB_NATIVE(nativeSetPaths, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                 ZB_NATIVE(nativeSetFit, "(Ljava/lang/String;)V"),
                 ZB_NATIVE(nativeSetStart, "(Ljava/lang/String;)V"), ZB_NATIVE(nativeInit, "(II)V"),
                 ZB_NATIVE(nativeResize, "(II)V"), ZB_NATIVE(nativeRender, "()V"),
                 ZB_NATIVE(nativeOnPause, "()V"), ZB_NATIVE(nativeOnResume, "()V"),
                 ZB_NATIVE(nativeTouchesBegin, "(IFF)V"), ZB_NATIVE(nativeTouchesEnd, "(IFF)V"),
                 ZB_NATIVE(nativeTouchesMove, "([I[F[F)V"), ZB_NATIVE(nativeTouchesCancel, "([I[F[F)V"),
                 ZB_NATIVE(nativeKeyDown, "(I)Z")});
    registerAll(env, host::classPath(host::Role::JniHelper),
                gameNativeMethods(std::make_index_sequence<std::size(game::kNativeMethods)>()));
    if (zbRegisterProbeNatives) zbRegisterProbeNatives(env, runtime());
    // The host's classes are found here, on the loading thread: later threads' class loaders
    // may not see the application's classes.
    shell::Services services;
    services.host = std::make_unique<android_host::JniHostBridge>(vm, env);
    services.audio = std::make_unique<android_host::JniAudio>(vm, env, ZB_HOST_AUDIO_CLASS);
    services.text = std::make_unique<android_host::JniText>(vm, env, ZB_HOST_TEXT_CLASS);
    services.packagedFiles = std::make_unique<android_host::JniAssets>(vm, env, ZB_HOST_ASSETS_CLASS);
    // Store flushes are written off the rendering thread: an fsync on flash can take longer
    // than a frame.
    services.writeBehind = true;
    runtime().install(std::move(services));
    return JNI_VERSION_1_4;
}
