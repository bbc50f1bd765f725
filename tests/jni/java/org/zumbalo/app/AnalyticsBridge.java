// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The analytics bridge. Its sendScreen throws, to show that a throwing host method is survived. */
public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String id) { HostLog.record("AnalyticsBridge.setTrackerWithTrackingId(" + id + ")"); }

    public static void sendScreen(String name) {
        HostLog.record("AnalyticsBridge.sendScreen(" + name + ")");
        throw new IllegalStateException("analytics unavailable");
    }
}
