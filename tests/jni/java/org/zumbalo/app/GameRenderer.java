// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The GL renderer's native hooks. */
public class GameRenderer {
    public static native void nativeSetPaths(String assets, String writable, String language);
    public static native void nativeSetFit(String mode);
    /** A screen shown at once instead of the splash ("" for none), before the first nativeInit. */
    public static native void nativeSetStart(String screen);
    public static native void nativeInit(int width, int height);
    public static native void nativeResize(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);
}
