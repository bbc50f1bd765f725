// The host bridge over JNI: static Java methods of the host's classes.
#pragma once

#include <jni.h>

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

} // namespace android_host
