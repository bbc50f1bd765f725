// SPDX-License-Identifier: Apache-2.0
#include "game/bridge/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "host/HostBridge.h"

namespace {
constexpr const char* kTag = "GoogleAnalyticsJni";

// Both public calls go through here, so the method named must be static, take one string and
// return nothing. A failed call is only logged; the caller is not told.
void callAnalytics(const char* method, const std::string& arg) {
    if (!host::bridge().callStatic(host::Role::Analytics, method, "(Ljava/lang/String;)V", arg))
        engine::androidLog(kTag, std::string("Failed to find static method of ") + method);
}
} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    callAnalytics("setTrackerWithTrackingId", id);
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    // Logged before the call, so the line appears even when the call fails.
    engine::androidLog(kTag, "called");
    callAnalytics("sendScreen", name);
}
