// SPDX-License-Identifier: Apache-2.0
package android.view;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3,
                            ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;
    public int getActionMasked() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public int getActionIndex() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public int getPointerCount() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public int getPointerId(int index) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public float getX(int index) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public float getY(int index) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
