// SPDX-License-Identifier: Apache-2.0
// Static calls from the game into its host application, by class role.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace host {

/// The host classes the game calls, by what they are for.
enum class Role { Activity, ActivityBase, JniHelper, Analytics };

/// Trace name of a role: "activity", "activityBase", "jniHelper", "analytics".
const char* roleName(Role role);

/// Calls a static method of a host class; every backend (recording, JNI) implements this.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// Calls `method` with JNI `signature` on the class of `role`, passing `arg` as a new Java
    /// string when given. Returns false when the class or method does not exist (a no-op).
    virtual bool callStatic(Role role, const char* method, const char* signature,
                            const std::optional<std::string>& arg) = 0;
};

/// The bridge in use (a RecordingHost until a platform installs another).
HostBridge& bridge();
/// Installs a backend; the previous one is destroyed.
void setBridge(std::unique_ptr<HostBridge> backend);

/// Sends one call to the trace as a "host" event (role, method, signature, the argument when
/// given, and "found": false for a method the host lacks). The recording bridge and the JNI one
/// trace every call with it, so the library's trace in a Java host holds the host calls the
/// simulator's does.
void traceCall(Role role, const char* method, const char* signature, const std::optional<std::string>& arg,
               bool found);

/// Answers every call as found and sends it to the trace as a "host" event; a method can be
/// marked missing to play an older host.
class RecordingHost : public HostBridge {
public:
    bool callStatic(Role role, const char* method, const char* signature,
                    const std::optional<std::string>& arg) override;
    /// Makes calls of `method` report "not found" from now on.
    void markMissing(const std::string& method);

private:
    std::set<std::string> m_missing;
};

} // namespace host
