// SPDX-License-Identifier: Apache-2.0
// The installed host bridge and the recording bridge the simulator and tests use.
#include "host/HostBridge.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace host {

namespace {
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
    slot() = std::move(backend);
}

bool RecordingHost::callStatic(Role role, const char* method, const char* signature,
                               const std::optional<std::string>& arg) {
    const std::string name = method ? method : "";
    const bool found = m_missing.count(name) == 0;
    if (engine::trace::enabled()) {
        nlohmann::json fields = {
            {"role", roleName(role)}, {"method", name}, {"signature", signature ? signature : ""}};
        if (arg) fields["arg"] = *arg;
        if (!found) fields["found"] = false;
        engine::trace::emit("host", fields);
    }
    return found;
}

void RecordingHost::markMissing(const std::string& method) {
    m_missing.insert(method);
}

} // namespace host
