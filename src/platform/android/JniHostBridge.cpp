#include "platform/android/JniHostBridge.h"

#include <string>

#include "engine/base/Log.h"
#include "host/HostClasses.h"

namespace android_host {

namespace {
// Detaches a thread this library attached, when that thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;
} // namespace

JNIEnv* currentEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
    // A thread the VM does not know (a native worker): attach it as a daemon so it never keeps
    // the VM alive at exit, and detach it when the thread ends.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    t_detacher.vm = vm;
    return env;
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::log("host: Java exception in %s (cleared)", what);
    return true;
}

JniHostBridge::JniHostBridge(JavaVM* vm, JNIEnv* env) : m_vm(vm) {
    // Classes are looked up once, on the loading thread: later threads' class loaders may not
    // see the application's classes.
    for (host::Role role :
         {host::Role::Activity, host::Role::ActivityBase, host::Role::JniHelper, host::Role::Analytics}) {
        jclass local = env->FindClass(host::classPath(role));
        if (clearException(env, host::classPath(role)) || !local) {
            engine::log("host: no class %s; its calls do nothing", host::classPath(role));
            continue;
        }
        m_classes[static_cast<int>(role)] = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
}

JniHostBridge::~JniHostBridge() {
    JNIEnv* env = currentEnv(m_vm);
    if (!env) return;
    for (jclass& c : m_classes)
        if (c) env->DeleteGlobalRef(c);
}

bool JniHostBridge::callStatic(host::Role role, const char* method, const char* signature,
                               const std::optional<std::string>& arg) {
    jclass cls = m_classes[static_cast<int>(role)];
    JNIEnv* env = cls ? currentEnv(m_vm) : nullptr;
    if (!env) return false;
    if (env->PushLocalFrame(4) != JNI_OK) {
        clearException(env, method);
        return false;
    }
    bool found = false;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (clearException(env, method) || !id) {
        id = nullptr;
    } else {
        found = true;
        jstring text = nullptr;
        if (arg) text = env->NewStringUTF(arg->c_str());
        if (!clearException(env, method)) {
            std::string sig(signature);
            bool returnsObject = !sig.empty() && sig.back() == ';';
            if (returnsObject) {
                // The host's return value is not used; the local frame releases it.
                if (text)
                    env->CallStaticObjectMethod(cls, id, text);
                else
                    env->CallStaticObjectMethod(cls, id);
            } else {
                if (text)
                    env->CallStaticVoidMethod(cls, id, text);
                else
                    env->CallStaticVoidMethod(cls, id);
            }
            clearException(env, method);
        }
    }
    env->PopLocalFrame(nullptr);
    return found;
}

} // namespace android_host
