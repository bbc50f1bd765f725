// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;

/**
 * The host activity: a GLSurfaceView whose renderer runs the game. Touches, keys, pause and
 * resume arrive on the UI thread; every call into the library is queued to the GL thread.
 */
public class AppActivity extends BaseActivity {
    private static AppActivity instance;
    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        instance = this;
        GameAssets.use(getAssets());
        GameAudio.use(getAssets());
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        String language = getResources().getConfiguration().locale.getLanguage();
        view.setRenderer(new GameRenderer(view, getFilesDir().getAbsolutePath(), language));
        setContentView(view);
    }

    @Override
    protected void onPause() {
        view.queueEvent(GameRenderer::nativeOnPause);
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(GameRenderer::nativeOnResume);
    }

    @Override
    public boolean onTouchEvent(MotionEvent e) {
        final int action = e.getActionMasked();
        final int index = e.getActionIndex();
        final int id = e.getPointerId(index);
        final float x = e.getX(index), y = e.getY(index);
        final int n = e.getPointerCount();
        final int[] ids = new int[n];
        final float[] xs = new float[n], ys = new float[n];
        for (int i = 0; i < n; i++) {
            ids[i] = e.getPointerId(i);
            xs[i] = e.getX(i);
            ys[i] = e.getY(i);
        }
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                view.queueEvent(() -> GameRenderer.nativeTouchesBegin(id, x, y));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                view.queueEvent(() -> GameRenderer.nativeTouchesEnd(id, x, y));
                return true;
            case MotionEvent.ACTION_MOVE:
                view.queueEvent(() -> GameRenderer.nativeTouchesMove(ids, xs, ys));
                return true;
            case MotionEvent.ACTION_CANCEL:
                view.queueEvent(() -> GameRenderer.nativeTouchesCancel(ids, xs, ys));
                return true;
            default:
                return super.onTouchEvent(e);
        }
    }

    /** The keys the library takes: back, the D-pad (19 to 23), Tab, Space and Enter. */
    private static boolean isGameKey(int keyCode) {
        switch (keyCode) {
            case KeyEvent.KEYCODE_BACK:
            case KeyEvent.KEYCODE_DPAD_UP:
            case KeyEvent.KEYCODE_DPAD_DOWN:
            case KeyEvent.KEYCODE_DPAD_LEFT:
            case KeyEvent.KEYCODE_DPAD_RIGHT:
            case KeyEvent.KEYCODE_DPAD_CENTER:
            case KeyEvent.KEYCODE_TAB:
            case KeyEvent.KEYCODE_SPACE:
            case KeyEvent.KEYCODE_ENTER:
                return true;
            default:
                return false;
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (!isGameKey(keyCode)) return super.onKeyDown(keyCode, event);
        // A held key taps once: its repeats stay here.
        if (event.getRepeatCount() > 0) return true;
        // The game answers on the GL thread; when it does not take the back key, the host leaves.
        view.queueEvent(() -> {
            if (!GameRenderer.nativeKeyDown(keyCode) && keyCode == KeyEvent.KEYCODE_BACK) runOnUiThread(this::finish);
        });
        return true;
    }

    // --- called by the library, on the GL thread -------------------------------------------

    /** The promotion button; this host has none. */
    public static AppActivity showMore() { return instance; }
    public static AppActivity hideMore() { return instance; }
    /** The title screen is (or is no longer) showing. */
    public static AppActivity mainScreenTrue() { return instance; }
    public static AppActivity mainScreenFalse() { return instance; }
    /** The game hands the back key to the host: leave. */
    public static AppActivity getInstance() {
        AppActivity a = instance;
        if (a != null) a.runOnUiThread(a::finish);
        return a;
    }
    /** The game's language, by its number. */
    public static void call_multilang(String id) {}
}
