// SPDX-License-Identifier: Apache-2.0
// Diagnostics built only into the test copy of the JNI library (libzumbalo_jnitest.so).
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/Globals.h"
#include "game/bridge/demoClass.h"

namespace {

jstring JNICALL state(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    nlohmann::json j;
    j["scene"] = scene ? engine::sceneDisplayName(scene) : "";
    float scaleY = 1;
    if (scene && !scene->getChildren().empty()) scaleY = scene->getChildren().front()->getScaleY();
    j["scaleY"] = static_cast<double>(static_cast<int>(scaleY * 1000 + 0.5f)) / 1000;
    j["pending"] = IsScaleWithAnimation.load();
    return env->NewStringUTF(j.dump().c_str());
}

void JNICALL hostCalls(JNIEnv*, jclass, jint n, jint threads) {
    if (threads < 0) threads = 0;
    int shares = threads + 1;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([n, shares] {
            for (int i = 0; i < n / shares; ++i)
                demoClass::My_LanguageCodeIs(i % 11);
        });
    int own = n - (n / shares) * threads;
    for (int i = 0; i < own; ++i)
        demoClass::My_LanguageCodeIs(i % 11);
    for (auto& w : workers)
        w.join();
}

void JNICALL seed(JNIEnv*, jclass, jint value) {
    engine::seedRandom(static_cast<uint32_t>(value));
}

// The engine's log lines and message boxes since watchLog(), from any thread.
std::mutex g_logMutex;
std::string g_logLines;
int g_messageBoxes = 0;

void JNICALL watchLog(JNIEnv*, jclass) {
    engine::trace::setSink([](std::string_view ev, const nlohmann::json& fields) {
        std::lock_guard lock(g_logMutex);
        if (ev == "log") g_logLines += fields.value("text", "") + "\n";
        if (ev == "msgbox") ++g_messageBoxes;
    });
}

jstring JNICALL logLines(JNIEnv* env, jclass) {
    std::lock_guard lock(g_logMutex);
    return env->NewStringUTF(g_logLines.c_str());
}

jint JNICALL messageBoxes(JNIEnv*, jclass) {
    std::lock_guard lock(g_logMutex);
    return g_messageBoxes;
}

} // namespace

void zbRegisterTestGlNatives(JNIEnv* env);

void zbRegisterProbeNatives(JNIEnv* env) {
    zbRegisterTestGlNatives(env);
    jclass cls = env->FindClass("org/zumbalo/test/Probe");
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("state"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(state)},
        {const_cast<char*>("hostCalls"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(hostCalls)},
        {const_cast<char*>("seed"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(seed)},
        {const_cast<char*>("watchLog"), const_cast<char*>("()V"), reinterpret_cast<void*>(watchLog)},
        {const_cast<char*>("logLines"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(logLines)},
        {const_cast<char*>("messageBoxes"), const_cast<char*>("()I"), reinterpret_cast<void*>(messageBoxes)}};
    env->RegisterNatives(cls, methods, 6);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
