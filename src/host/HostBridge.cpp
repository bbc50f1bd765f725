// SPDX-License-Identifier: Apache-2.0
// The installed host bridge and the recording bridge the simulator and tests use.
#include "host/HostBridge.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace host {

namespace {
// Keeps one process-wide host bridge in a function-local static and hands it out by reference,
// making a recording bridge on first use. That bridge runs no host code: it looks the method up
// among those marked missing, traces the call and returns the result. A reference from bridge()
// dangles once setBridge() replaces the backend.
std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> backend;
    return backend;
}
} // namespace

const char* roleName(Role role) {
    switch (role) {
    case Role::Activity:
        return "activity";
    case Role::ActivityBase:
        return "activityBase";
    case Role::JniHelper:
        return "jniHelper";
    case Role::Analytics:
        return "analytics";
    }
    return "unknown";
}

HostBridge& bridge() {
    auto& backend = slot();
    if (!backend) backend = std::make_unique<RecordingHost>();
    return *backend;
}

void setBridge(std::unique_ptr<HostBridge> backend) {
    // Passing null empties the slot, so the next bridge() call makes a fresh RecordingHost with no
    // methods marked missing.
    slot() = std::move(backend);
}

void traceCall(Role role, const char* method, const char* signature, const std::optional<std::string>& arg,
               bool found) {
    if (!engine::trace::enabled()) return;
    nlohmann::json fields = {{"role", roleName(role)},
                             {"method", method ? method : ""},
                             {"signature", signature ? signature : ""}};
    // Tests presence, not content: an empty string still writes "arg", while nullopt leaves the
    // key out.
    if (arg) fields["arg"] = *arg;
    if (!found) fields["found"] = false;
    engine::trace::emit("host", fields);
}

bool RecordingHost::callStatic(Role role, const char* method, const char* signature,
                               const std::optional<std::string>& arg) {
    const bool found = m_missing.count(method ? method : "") == 0;
    traceCall(role, method, signature, arg, found);
    return found;
}

void RecordingHost::markMissing(const std::string& method) {
    m_missing.insert(method);
}

} // namespace host
