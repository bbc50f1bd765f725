// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The share request, and the native methods the host may call into the game. */
public class JniHelper {
    /** The share picture was saved as `file` in the writable folder; a real host shares it. */
    public static void SaveImageAndroidJNI(String file) {}

    public static native void ScaleMyView(String text);
    public static native void saveShareCallback();
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
