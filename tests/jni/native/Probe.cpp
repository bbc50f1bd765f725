// SPDX-License-Identifier: Apache-2.0
// Diagnostics built only into the test copy of the JNI library (libzumbalo_jnitest.so).
#include <jni.h>

#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/Globals.h"
#include "game/app/TapTargets.h"
#include "game/bridge/demoClass.h"
#include "platform/shell/TraceWriter.h"
#include "platform/shell/Runtime.h"

namespace {

// Returns one JSON object as text with the same three keys on each call: "scene", "scaleY" and
// "pending". Java reads it as a snapshot, so nothing here waits for a scene to appear.
jstring JNICALL state(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    nlohmann::json j;
    j["scene"] = scene ? engine::sceneDisplayName(scene) : "";
    float scaleY = 1;
    // Only the first child of the scene is measured. With no scene or no children the scale stays
    // at 1.
    if (scene && !scene->getChildren().empty()) scaleY = scene->getChildren().front()->getScaleY();
    // Rounded to three decimals so float noise does not reach the text: 0.7504 becomes 750.9 after
    // the added half, is cut to 750 and comes out as 0.75.
    j["scaleY"] = static_cast<double>(static_cast<int>(scaleY * 1000 + 0.5f)) / 1000;
    j["pending"] = IsScaleWithAnimation.load();
    return env->NewStringUTF(j.dump().c_str());
}

// Makes n calls in total, shared between the extra threads and the calling thread, to run the
// bridge function from several threads at once. It returns only when all the calls are done.
void JNICALL hostCalls(JNIEnv*, jclass, jint n, jint threads) {
    // A negative count becomes 0, so shares is at least 1 and the divisions below are defined.
    if (threads < 0) threads = 0;
    int shares = threads + 1;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([n, shares] {
            // Each thread counts from 0 again, so the argument cycles through 0 to 10 in all of
            // them.
            for (int i = 0; i < n / shares; ++i)
                demoClass::My_LanguageCodeIs(i % 11);
        });
    // The calling thread takes its share plus the remainder of the division. With n = 10 and 3
    // threads there are 4 shares: the workers make 2 calls each and this thread 10 - 6 = 4.
    int own = n - (n / shares) * threads;
    for (int i = 0; i < own; ++i)
        demoClass::My_LanguageCodeIs(i % 11);
    // Destroying a std::thread that was not joined ends the process, so each worker is joined
    // before the vector goes.
    for (auto& w : workers)
        w.join();
}

void JNICALL seed(JNIEnv*, jclass, jint value) {
    // The cast keeps the bits of the Java int, so -1 seeds with 4294967295.
    engine::seedRandom(static_cast<uint32_t>(value));
}

void JNICALL date(JNIEnv*, jclass, jint yyyymmdd) {
    engine::setClockDate(yyyymmdd);
}

// The engine's log lines and message boxes since watchLog(), and its whole trace since
// recordTrace(), from any thread.
std::mutex g_logMutex;
// Filled by the sink, one line for each "log" event. Reading it through logLines() does not empty
// it.
std::string g_logLines;
int g_messageBoxes = 0;
shell::TraceWriter g_trace;
// True only while g_trace is open. The sink checks it under g_logMutex before it writes.
bool g_tracing = false;

// Stamps trace events. An event that comes before there is a director gets time 0.
double gameTime() {
    engine::Director* d = engine::Director::existingInstance();
    return d ? d->getTotalTime() : 0.0;
}

// The lambda captures nothing and works on the globals above, so watchLog() and recordTrace() can
// both install it without losing what was collected.
void installSink() {
    engine::trace::setSink([](std::string_view ev, const nlohmann::json& fields) {
        // One lock covers the text, the count and the trace, so events from different threads are
        // written whole and one after another.
        std::lock_guard lock(g_logMutex);
        // An event without a "text" field adds an empty line instead of throwing.
        if (ev == "log") g_logLines += fields.value("text", "") + "\n";
        if (ev == "msgbox") ++g_messageBoxes;
        if (g_tracing) {
            g_trace.record(gameTime(), ev, fields);
            g_trace.clearEvents(); // written out as it comes; nothing needs them kept
        }
    });
}

void JNICALL watchLog(JNIEnv*, jclass) {
    installSink();
}

jstring JNICALL logLines(JNIEnv* env, jclass) {
    // Held until the Java string is made, because an append from another thread could move the
    // buffer behind c_str().
    std::lock_guard lock(g_logMutex);
    return env->NewStringUTF(g_logLines.c_str());
}

jint JNICALL messageBoxes(JNIEnv*, jclass) {
    std::lock_guard lock(g_logMutex);
    return g_messageBoxes;
}

// Copies a Java string. A null string, or one whose characters cannot be had, gives an empty
// string.
std::string toString(JNIEnv* env, jstring s) {
    const char* chars = s ? env->GetStringUTFChars(s, nullptr) : nullptr;
    if (!chars) return "";
    std::string out(chars);
    // The copy in out has its own memory, so the characters can go back to the VM here.
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

jboolean JNICALL recordTrace(JNIEnv* env, jclass, jstring path) {
    {
        // The writer and its flag change together under the lock, so a sink that is already
        // installed sees either both or neither.
        std::lock_guard lock(g_logMutex);
        std::string error;
        g_tracing = g_trace.open(toString(env, path), &error);
        if (!g_tracing) std::fprintf(stderr, "jni: %s\n", error.c_str());
    }
    installSink();
    return g_tracing ? JNI_TRUE : JNI_FALSE;
}

// The flag is cleared and the file closed under one lock, so no event can reach a closed writer.
// The sink stays installed and goes on collecting log lines and message boxes.
void JNICALL endTrace(JNIEnv*, jclass) {
    std::lock_guard lock(g_logMutex);
    g_tracing = false;
    g_trace.close();
}

// The game's runtime in this library, handed over at load: the keys' highlight.
const shell::Runtime* g_runtime = nullptr;

engine::Scene* runningScene() {
    engine::Director* d = engine::Director::existingInstance();
    return d ? d->getRunningScene() : nullptr;
}

// A null node gives an empty Java string, so the Java side never gets null for "nothing there".
jstring nameOf(JNIEnv* env, const engine::Node* node) {
    return env->NewStringUTF(node ? node->getName().c_str() : "");
}

jstring JNICALL highlighted(JNIEnv* env, jclass) {
    return nameOf(env, g_runtime ? g_runtime->highlight().current() : nullptr);
}

jstring JNICALL likelyTarget(JNIEnv* env, jclass) {
    return nameOf(env, game::likelyTapTargetOnShow(runningScene()));
}

// One name a line, each ended by a newline. Targets that share a name give repeated lines.
jstring JNICALL tapTargets(JNIEnv* env, jclass) {
    std::string names;
    for (const game::TapTarget& t : game::tapTargetsOnShow(runningScene()))
        names += t.node->getName() + "\n";
    return env->NewStringUTF(names.c_str());
}

void JNICALL queueRandom(JNIEnv* env, jclass, jintArray values) {
    // A null array counts as empty, and injectRandom() then gets an empty list.
    const jsize n = values ? env->GetArrayLength(values) : 0;
    std::vector<jint> v(static_cast<size_t>(n));
    if (n > 0) env->GetIntArrayRegion(values, 0, n, v.data());
    // Each jint turns into its unsigned 32-bit pattern, so Java passes -1 to queue 4294967295.
    engine::injectRandom(std::vector<uint32_t>(v.begin(), v.end()));
}

} // namespace

void zbRegisterTestGlNatives(JNIEnv* env);

void zbRegisterProbeNatives(JNIEnv* env, const shell::Runtime& runtime) {
    // Only the address is kept, so the runtime must outlive the calls to highlighted().
    g_runtime = &runtime;
    zbRegisterTestGlNatives(env);
    jclass cls = env->FindClass("org/zumbalo/test/Probe");
    // A failed lookup leaves a Java exception pending. It is cleared so that loading goes on in an
    // app without this test class.
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    // Takes function pointers of differing types and erases them to void*, so the compiler cannot
    // check them against the signature text.
    auto method = [](const char* name, const char* signature, auto* fn) {
        return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature),
                               reinterpret_cast<void*>(fn)};
    };
    // Name and signature must match the Java declaration exactly: "(II)V" is two ints and no
    // result, "([I)V" an int array. The Java name may differ from the function's, as "rand" does
    // for queueRandom.
    const JNINativeMethod methods[] = {method("state", "()Ljava/lang/String;", state),
                                       method("hostCalls", "(II)V", hostCalls),
                                       method("seed", "(I)V", seed),
                                       method("date", "(I)V", date),
                                       method("watchLog", "()V", watchLog),
                                       method("logLines", "()Ljava/lang/String;", logLines),
                                       method("messageBoxes", "()I", messageBoxes),
                                       method("recordTrace", "(Ljava/lang/String;)Z", recordTrace),
                                       method("endTrace", "()V", endTrace),
                                       method("highlighted", "()Ljava/lang/String;", highlighted),
                                       method("likelyTarget", "()Ljava/lang/String;", likelyTarget),
                                       method("tapTargets", "()Ljava/lang/String;", tapTargets),
                                       method("rand", "([I)V", queueRandom)};
    env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods)));
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
