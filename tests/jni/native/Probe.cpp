// Diagnostics built only into the test copy of the JNI library (libzumbalo_jnitest.so).
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/Globals.h"
#include "game/bridge/demoClass.h"

namespace {

// Reports the running scene as JSON. The scale comes from the scene's first child alone, and stays
// 1 when there is no scene or it has no children.
jstring JNICALL state(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    nlohmann::json j;
    j["scene"] = scene ? engine::sceneDisplayName(scene) : "";
    float scaleY = 1;
    if (scene && !scene->getChildren().empty()) scaleY = scene->getChildren().front()->getScaleY();
    // Rounds to three decimals by adding a half and truncating: 0.7504 becomes 750.9, then 750,
    // then 0.75. Dividing as double keeps the digits of a widened float out of the JSON.
    j["scaleY"] = static_cast<double>(static_cast<int>(scaleY * 1000 + 0.5f)) / 1000;
    j["pending"] = IsScaleWithAnimation.load();
    return env->NewStringUTF(j.dump().c_str());
}

// Spreads n calls over the workers and the calling thread, and returns only once all have been
// made.
void JNICALL hostCalls(JNIEnv*, jclass, jint n, jint threads) {
    if (threads < 0) threads = 0;
    int shares = threads + 1;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([n, shares] {
            for (int i = 0; i < n / shares; ++i)
                demoClass::My_LanguageCodeIs(i % 11);
        });
    // The calling thread takes its share plus the remainder: with n 10 and 3 threads, each worker
    // makes 2 calls and this one 4.
    int own = n - (n / shares) * threads;
    for (int i = 0; i < own; ++i)
        demoClass::My_LanguageCodeIs(i % 11);
    for (auto& w : workers)
        w.join();
}

void JNICALL seed(JNIEnv*, jclass, jint value) {
    engine::seedRandom(static_cast<uint32_t>(value));
}

} // namespace

void zbRegisterTestGlNatives(JNIEnv* env);

void zbRegisterProbeNatives(JNIEnv* env) {
    zbRegisterTestGlNatives(env);
    jclass cls = env->FindClass("org/zumbalo/test/Probe");
    // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
    // calls.
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("state"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(state)},
        {const_cast<char*>("hostCalls"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(hostCalls)},
        {const_cast<char*>("seed"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(seed)}};
    env->RegisterNatives(cls, methods, 3);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
