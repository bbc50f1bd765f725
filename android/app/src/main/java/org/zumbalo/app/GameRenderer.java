// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** Runs the game on the GL thread: every frame, and each new context and size. */
public class GameRenderer implements GLSurfaceView.Renderer {
    static {
        System.loadLibrary("zumbalo");
    }

    private final GLSurfaceView view;
    private final String writable, language;
    private boolean pathsSet;

    GameRenderer(GLSurfaceView view, String writable, String language) {
        this.view = view;
        this.writable = writable;
        this.language = language;
    }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        if (!pathsSet) {
            // No data folder: the data files are served from the package by GameAssets.
            nativeSetPaths("", writable, language);
            pathsSet = true;
        }
        // A second call means a new context; onSurfaceChanged follows with the surface's size.
        nativeInit(view.getWidth(), view.getHeight());
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        nativeResize(width, height);
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        nativeRender();
    }

    public static native void nativeSetPaths(String assets, String writable, String language);
    /** "exact" (the default: the design area fills the surface) or "keep-shape". */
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
