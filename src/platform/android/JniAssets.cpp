// SPDX-License-Identifier: Apache-2.0
#include "platform/android/JniAssets.h"

#include <cstdint>

namespace android_host {

namespace {
// Answers bare file names from the host's readAsset method and passes every other path to
// PosixFileSystem. stat goes through read, so for a packaged file it costs a full copy of the
// bytes. read opens its local frame before it makes the name, and the frame must stay open until
// the bytes are copied out.
constexpr const char* kReadAsset = "(Ljava/lang/String;)[B";

bool isDataFileName(const std::string& path) {
    // The empty check comes first because front() needs at least one character.
    return !path.empty() && path.front() != '/';
}
} // namespace

JniAssets::JniAssets(JavaVM* vm, JNIEnv* env, const char* classPath)
    : m_host(std::make_unique<HostClass>(vm, env, classPath)) {}

engine::FileStatus JniAssets::stat(const std::string& path) {
    if (!isDataFileName(path)) return PosixFileSystem::stat(path);
    // The host has one question, for the bytes: asking it is the only way to know.
    return read(path, SIZE_MAX).status;
}

engine::FileRead JniAssets::read(const std::string& path, size_t limit) {
    if (!isDataFileName(path)) return PosixFileSystem::read(path, limit);
    engine::FileRead out;
    JNIEnv* env = m_host->env();
    if (!env) {
        out.status = {engine::FileError::Failed, "the host has no asset class"};
        return out;
    }
    LocalFrame frame(env, 4);
    jvalue name;
    name.l = frame.ok() ? frame.string(path) : nullptr;
    if (!name.l) {
        out.status = {engine::FileError::Failed, "cannot pass the name to the host"};
        return out;
    }
    // Null, or a Java exception (cleared and logged by the call), means the host has none.
    auto bytes = static_cast<jbyteArray>(m_host->callObject(env, "readAsset", kReadAsset, &name));
    if (!bytes) {
        out.status = {engine::FileError::Missing, "the host has no such asset"};
        return out;
    }
    jsize n = env->GetArrayLength(bytes);
    // Checked before the buffer grows, so an oversized asset is never copied. A size equal to the
    // limit passes.
    if (static_cast<size_t>(n) > limit) {
        out.status = {engine::FileError::TooLarge, "the host's asset holds " + std::to_string(n) + " bytes"};
        return out;
    }
    out.bytes.resize(static_cast<size_t>(n));
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.bytes.data()));
    // GetByteArrayRegion reports failure only through an exception. The bytes are dropped so that
    // a failed read hands out no zero-filled buffer.
    if (clearException(env, "readAsset's answer")) {
        out.bytes.clear();
        out.status = {engine::FileError::Failed, "the host's answer could not be read"};
    }
    return out;
}

} // namespace android_host
