// SPDX-License-Identifier: Apache-2.0
// The host bridge over JNI: static Java methods of the host's classes.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "host/HostBridge.h"

namespace android_host {

/// Calls static methods on the host classes found at library load. Every call attaches the
/// calling thread when needed, checks and clears any Java exception, and releases every local
/// reference it made; a missing class or method makes the call a no-op.
class JniHostBridge : public host::HostBridge {
public:
    /// Looks up the four host classes (global references) with `env` of the loading thread.
    JniHostBridge(JavaVM* vm, JNIEnv* env);
    ~JniHostBridge() override;
    bool callStatic(host::Role role, const char* method, const char* signature,
                    const std::optional<std::string>& arg) override;

private:
    JavaVM* m_vm;
    jclass m_classes[4] = {};
};

/// The JNI environment of the calling thread, attaching it to the VM when it is not attached.
JNIEnv* currentEnv(JavaVM* vm);

/// Clears a pending Java exception, logging it with `what`; true when there was one.
bool clearException(JNIEnv* env, const char* what);

/// A local reference frame for one call into the host: every local reference made while it
/// lives (arguments, results) is released when it ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, int capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return m_ok; }
    /// A Java string of UTF-8 `text` (bytes that are not UTF-8 become U+FFFD); null on failure.
    jstring string(const std::string& text);

private:
    JNIEnv* m_env;
    bool m_ok;
};

/// A host class found at library load (held as a global reference) and checked calls of its
/// static methods, for the hooks whose results the library uses. Methods are looked up once;
/// a missing class or method is logged once and its calls do nothing. A Java exception a call
/// throws is cleared and logged, never left for the next JNI call, and the call then counts as
/// answering nothing.
class HostClass {
public:
    HostClass(JavaVM* vm, JNIEnv* env, const char* path);
    ~HostClass();
    HostClass(const HostClass&) = delete;
    HostClass& operator=(const HostClass&) = delete;

    const char* path() const { return m_path.c_str(); }
    /// The calling thread's environment when the class exists, else null.
    JNIEnv* env() const;

    void callVoid(JNIEnv* env, const char* name, const char* signature, const jvalue* args = nullptr);
    std::optional<jint> callInt(JNIEnv* env, const char* name, const char* signature,
                                const jvalue* args = nullptr);
    /// A local reference (released by the caller's LocalFrame), or null.
    jobject callObject(JNIEnv* env, const char* name, const char* signature, const jvalue* args = nullptr);

private:
    jmethodID method(JNIEnv* env, const char* name, const char* signature);

    JavaVM* m_vm;
    std::string m_path;
    jclass m_class = nullptr;
    std::mutex m_mutex;
    std::map<std::string, jmethodID> m_methods; // by name and signature; null when missing
};

} // namespace android_host
