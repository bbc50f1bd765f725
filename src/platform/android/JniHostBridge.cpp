// SPDX-License-Identifier: Apache-2.0
#include "platform/android/JniHostBridge.h"

#include <string>

#include "engine/base/Log.h"
#include "host/HostClasses.h"
#include "platform/android/HostMethods.h"

namespace android_host {

namespace {
// Detaches a thread this library attached, when that thread ends.
struct ThreadDetacher {
    // Null on threads the VM already knew, which must not be detached from here.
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
    // Set only after a successful attach. Using the thread-local object also makes sure its
    // destructor runs when this thread ends.
    t_detacher.vm = vm;
    return env;
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // Must come before further JNI work, since most JNI functions may not be called while an
    // exception is pending.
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
        // clearException stands first so that it runs even when the class is null: a failed
        // FindClass leaves an exception that would spoil the next lookup.
        if (clearException(env, host::classPath(role)) || !local) {
            engine::log("host: no class %s; its calls do nothing", host::classPath(role));
            continue;
        }
        // The role's value is the array index, so these four roles must have values 0 to 3. A
        // global reference is needed because the local one is not valid on other threads or after
        // the load hook returns.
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
    // With no class there is nothing to call, so the thread is not attached for it.
    JNIEnv* env = cls ? currentEnv(m_vm) : nullptr;
    if (!env) {
        host::traceCall(role, method, signature, arg, false);
        return false;
    }
    if (env->PushLocalFrame(4) != JNI_OK) {
        clearException(env, method);
        host::traceCall(role, method, signature, arg, false);
        return false;
    }
    // The answer is ignored: this only logs an unlisted method, and the lookup goes ahead.
    isListedHostMethod(host::classPath(role), method, signature);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    const bool found = !clearException(env, method) && id;
    // Traced before the call, as the recording bridge does: what the host's method makes the
    // library do follows the call in the trace.
    host::traceCall(role, method, signature, arg, found);
    if (found) {
        jstring text = nullptr;
        if (arg) text = env->NewStringUTF(arg->c_str());
        // If the string could not be made, the method is not called at all, rather than called
        // without its argument.
        if (!clearException(env, method)) {
            std::string sig(signature);
            // A signature ending in "Lx/Y;" returns an object, while "(Ljava/lang/String;)V" ends
            // in V and takes the void call. Other return types have no branch here, so callers
            // must keep to these two.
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
    // True says that the method exists, even if it threw or its argument could not be made.
    return found;
}

// --- checked calls of host classes ---------------------------------------------------------

namespace {
// UTF-8 to UTF-16, malformed bytes as U+FFFD: NewStringUTF takes only the VM's own variant of
// UTF-8, which differs for code points beyond the first plane.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A stray continuation
        // byte such as 0x82 gives 0 and is rejected below.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the loop then
        // makes 0x82 and finally 0x20AC.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point for each length, which rejects overlong forms: C0 80 decodes to
        // 0, below 0x80.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            // Only one byte is skipped, so a valid character right after a bad byte is still read.
            // A cut-off E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Makes a surrogate pair: U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += static_cast<size_t>(len);
    }
    return out;
}
} // namespace

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : m_env(env) {
    m_ok = env->PushLocalFrame(capacity) == JNI_OK;
    if (!m_ok) clearException(env, "PushLocalFrame");
}

LocalFrame::~LocalFrame() {
    // Popping after a failed push would release a frame that belongs to the caller.
    if (m_ok) m_env->PopLocalFrame(nullptr);
}

jstring LocalFrame::string(const std::string& text) {
    std::u16string u = toUtf16(text);
    jstring s = m_env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    if (clearException(m_env, "NewString")) return nullptr;
    return s;
}

HostClass::HostClass(JavaVM* vm, JNIEnv* env, const char* path) : m_vm(vm), m_path(path) {
    jclass local = env->FindClass(path);
    if (clearException(env, path) || !local) {
        engine::log("host: no class %s; its calls do nothing", path);
        // m_class stays null, which makes env() return null and method() find nothing.
        return;
    }
    m_class = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

HostClass::~HostClass() {
    if (!m_class) return;
    if (JNIEnv* env = currentEnv(m_vm)) env->DeleteGlobalRef(m_class);
}

JNIEnv* HostClass::env() const {
    return m_class ? currentEnv(m_vm) : nullptr;
}

jmethodID HostClass::method(JNIEnv* env, const char* name, const char* signature) {
    if (!m_class) return nullptr;
    // The signature is part of the key so that overloads of one name stay apart.
    std::string key = std::string(name) + signature;
    // Held through the lookup, so two threads asking for the same method do not both look it up
    // and log it.
    std::lock_guard lock(m_mutex);
    auto it = m_methods.find(key);
    if (it != m_methods.end()) return it->second;
    isListedHostMethod(m_path.c_str(), name, signature);
    jmethodID id = env->GetStaticMethodID(m_class, name, signature);
    if (clearException(env, name) || !id) {
        id = nullptr;
        engine::log("host: %s has no static method %s%s; its calls do nothing", m_path.c_str(), name,
                    signature);
    }
    // A null is stored too, so a missing method is neither looked up nor logged again.
    m_methods[key] = id;
    return id;
}

void HostClass::callVoid(JNIEnv* env, const char* name, const char* signature, const jvalue* args) {
    if (jmethodID id = env ? method(env, name, signature) : nullptr) {
        env->CallStaticVoidMethodA(m_class, id, args);
        clearException(env, name);
    }
}

std::optional<jint> HostClass::callInt(JNIEnv* env, const char* name, const char* signature,
                                       const jvalue* args) {
    jmethodID id = env ? method(env, name, signature) : nullptr;
    if (!id) return std::nullopt;
    jint result = env->CallStaticIntMethodA(m_class, id, args);
    // After an exception the result has no meaning, so it is dropped. Callers can tell this from a
    // real answer of 0.
    if (clearException(env, name)) return std::nullopt;
    return result;
}

jobject HostClass::callObject(JNIEnv* env, const char* name, const char* signature, const jvalue* args) {
    jmethodID id = env ? method(env, name, signature) : nullptr;
    if (!id) return nullptr;
    // The reference lives in the caller's local frame, so that frame must outlast its use.
    jobject result = env->CallStaticObjectMethodA(m_class, id, args);
    if (clearException(env, name)) return nullptr;
    return result;
}

} // namespace android_host
