// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** Screen names for a tracker; this host keeps none. */
public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String id) {}
    public static void sendScreen(String name) {}
}
