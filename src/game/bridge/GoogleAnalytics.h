// SPDX-License-Identifier: Apache-2.0
// Analytics: the tracker identifier at launch and a screen name per screen.
#pragma once

#include <string>

/// The analytics bridge; writes its own diagnostics to the Android log ("GoogleAnalyticsJni").
class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
};
