// SPDX-License-Identifier: Apache-2.0
package android.app;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Activity extends android.content.Context {
    protected void onCreate(android.os.Bundle saved) {}
    protected void onPause() {}
    protected void onResume() {}
    public boolean onTouchEvent(android.view.MotionEvent e) { return false; }
    public boolean onKeyDown(int keyCode, android.view.KeyEvent e) { return false; }
    public void setContentView(android.view.View view) {}
    public final void runOnUiThread(Runnable action) {}
    public void finish() {}
}
