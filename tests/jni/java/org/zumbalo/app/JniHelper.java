// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The JNI helper: the share request, and the native methods the host calls into the game. */
public class JniHelper {
    public static void SaveImageAndroidJNI(String file) { HostLog.record("JniHelper.SaveImageAndroidJNI(" + file + ")"); }

    public static native void ScaleMyView(String text);
    public static native void saveShareCallback();
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
