// The library's JNI side: load hook, the renderer's hooks and the host's native methods.
// Everything of the game runs on the host's rendering thread (the one calling nativeRender);
// host calls from other threads are handed over to it. The GLES2 renderer draws into the
// host's context; sound, text and packaged data files go through the host's classes.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/app/AppEntry.h"
#include "host/HostClasses.h"
#include "platform/android/HostMethods.h"
#include "platform/android/JniAssets.h"
#include "platform/android/JniAudio.h"
#include "platform/android/JniHostBridge.h"
#include "platform/android/JniText.h"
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

std::chrono::steady_clock::time_point g_lastFrame;
bool g_started = false;
bool g_pathsSet = false;
// The renderer of the host's GL context (made again in each new context by reloadGLState).
std::unique_ptr<render::Renderer> g_renderer;
// The EGL context current at the last nativeInit: a later call in the same one finds every GL
// object of the renderer still alive.
EGLContext g_context = EGL_NO_CONTEXT;
// The file layer that reads packaged data files through the host, while the data path is empty.
std::unique_ptr<android_host::JniAssets> g_assets;

// --- the renderer's hooks ------------------------------------------------------------------

void JNICALL nativeSetPaths(JNIEnv* env, jclass, jstring assets, jstring writable, jstring language) {
    std::string folder = toString(env, assets);
    // No folder: the host serves the data files from its package, by name.
    engine::setFileSystem(folder.empty() ? g_assets.get() : nullptr);
    engine::FileUtils::getInstance().setAssetRoot(folder);
    engine::FileUtils::getInstance().setWritablePath(toString(env, writable));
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

// The frame size touches are mapped with, and the viewport, follow the surface.
void resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    g_renderer->setViewportSize(width, height);
    if (auto* view = engine::Director::getInstance()->getOpenGLView())
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void JNICALL nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (!g_renderer) {
        if (!g_pathsSet)
            engine::log("host: error: nativeInit before nativeSetPaths: the store goes into a new temporary "
                        "folder, %s, and progress is lost at the next launch",
                        engine::FileUtils::getInstance().getWritablePath().c_str());
        // The first context: the renderer draws the running scene and the share picture.
        g_renderer = std::make_unique<render::Renderer>();
        g_renderer->ensureGL();
        engine::Director::getInstance()->setRenderer(g_renderer.get());
        engine::setOffscreenPainter(g_renderer.get());
    }
    // A later call in the same context (the host made its surface again and kept its context)
    // frees what the renderer holds there; in a new context those objects died with the old one.
    // Either way every texture and atlas page is then uploaded again.
    const EGLContext context = eglGetCurrentContext();
    if (context != EGL_NO_CONTEXT && context == g_context) g_renderer->deleteGLObjects();
    g_context = context;
    g_renderer->setViewportSize(width, height);
    game::rendererStarted(width, height);
    resize(width, height);
    g_lastFrame = std::chrono::steady_clock::now();
    g_started = true;
}

void JNICALL nativeResize(JNIEnv*, jclass, jint width, jint height) {
    if (g_renderer) resize(width, height);
}

float frameTime() {
#ifdef ZB_JNI_FIXED_FRAME_TIME
    // The test build steps the game as the simulator does, so their frames can be compared.
    return ZB_JNI_FIXED_FRAME_TIME;
#else
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - g_lastFrame).count();
    g_lastFrame = now;
    return std::clamp(dt, 0.0f, 1.0f / 15);
#endif
}

void JNICALL nativeRender(JNIEnv*, jclass) {
    if (!g_started) return;
    runPosted();
    // The frame goes into whatever framebuffer the host has bound.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    g_renderer->setTargetFramebuffer(static_cast<unsigned>(target));
    engine::Director::getInstance()->mainLoop(frameTime());
}

void JNICALL nativeOnPause(JNIEnv*, jclass) {
    game::hostPaused();
}
void JNICALL nativeOnResume(JNIEnv*, jclass) {
    game::hostResumed();
}

void touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points) {
    if (g_started) engine::Director::getInstance()->getTouchDispatcher()->handleTouches(phase, points);
}
void JNICALL nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touches(engine::TouchPhase::Began, {{id, {x, y}}});
}
void JNICALL nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touches(engine::TouchPhase::Ended, {{id, {x, y}}});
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
    touches(engine::TouchPhase::Moved, readPoints(env, ids, xs, ys));
}
void JNICALL nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(engine::TouchPhase::Cancelled, readPoints(env, ids, xs, ys));
}
constexpr jint kKeycodeBack = 4;
jboolean JNICALL nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    if (keyCode != kKeycodeBack || !g_started) return JNI_FALSE;
    engine::Director::getInstance()->getTouchDispatcher()->handleBackKey();
    return JNI_TRUE;
}

// --- the host's native methods -------------------------------------------------------------

void JNICALL ScaleMyView(JNIEnv* env, jclass, jstring text) {
    // Safe from any thread: the request is handed over through atomics.
    game::nativeScaleMyView(toString(env, text));
}
void JNICALL saveShareCallback(JNIEnv*, jclass) {
    postToGameThread(game::nativeSaveShareCallback);
}
void JNICALL isAdColonyAdAvailable(JNIEnv*, jclass) {
    postToGameThread(game::nativeIsAdColonyAdAvailable);
}
void JNICALL AdColonyVideoShown(JNIEnv*, jclass) {
    postToGameThread(game::nativeAdColonyVideoShown);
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

// Test builds of the library add diagnostics through this hook; the product has none.
void zbRegisterProbeNatives(JNIEnv* env) __attribute__((weak));

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    // Store flushes are written off the rendering thread: an fsync on flash can take longer
    // than a frame.
    engine::UserDefault::setWriteBehind(true);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    registerAll(env, ZB_HOST_RENDERER_CLASS,
                {ZB_NATIVE(nativeSetPaths, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                 ZB_NATIVE(nativeSetFit, "(Ljava/lang/String;)V"), ZB_NATIVE(nativeInit, "(II)V"),
                 ZB_NATIVE(nativeResize, "(II)V"), ZB_NATIVE(nativeRender, "()V"),
                 ZB_NATIVE(nativeOnPause, "()V"), ZB_NATIVE(nativeOnResume, "()V"),
                 ZB_NATIVE(nativeTouchesBegin, "(IFF)V"), ZB_NATIVE(nativeTouchesEnd, "(IFF)V"),
                 ZB_NATIVE(nativeTouchesMove, "([I[F[F)V"), ZB_NATIVE(nativeTouchesCancel, "([I[F[F)V"),
                 ZB_NATIVE(nativeKeyDown, "(I)Z")});
    registerAll(env, host::classPath(host::Role::JniHelper),
                {ZB_NATIVE(ScaleMyView, "(Ljava/lang/String;)V"), ZB_NATIVE(saveShareCallback, "()V"),
                 ZB_NATIVE(isAdColonyAdAvailable, "()V"), ZB_NATIVE(AdColonyVideoShown, "()V")});
    if (zbRegisterProbeNatives) zbRegisterProbeNatives(env);
    host::setBridge(std::make_unique<android_host::JniHostBridge>(vm, env));
    // The host's classes are found here, on the loading thread: later threads' class loaders
    // may not see the application's classes.
    audio::setEngine(std::make_unique<android_host::JniAudio>(vm, env, ZB_HOST_AUDIO_CLASS));
    render::setTextRenderer(std::make_unique<android_host::JniText>(vm, env, ZB_HOST_TEXT_CLASS));
    g_assets = std::make_unique<android_host::JniAssets>(vm, env, ZB_HOST_ASSETS_CLASS);
    return JNI_VERSION_1_4;
}
