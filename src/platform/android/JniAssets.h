// SPDX-License-Identifier: Apache-2.0
// Data files packed in the host's application: read by name through the host's asset class.
#pragma once

#include <jni.h>

#include <memory>

#include "engine/base/FileSystem.h"
#include "platform/android/JniHostBridge.h"

namespace android_host {

/// The file layer while the data path is empty: a bare data-file name (no leading '/') is read
/// through the host's static readAsset(name), which answers the file's bytes or null when it
/// has none; every other path (the writable folder) is the operating system's.
class JniAssets : public engine::PosixFileSystem {
public:
    JniAssets(JavaVM* vm, JNIEnv* env, const char* classPath);

    engine::FileStatus stat(const std::string& path) override;
    engine::FileRead read(const std::string& path, size_t limit) override;

private:
    std::unique_ptr<HostClass> m_host;
};

} // namespace android_host
