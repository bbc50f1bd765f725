// SPDX-License-Identifier: Apache-2.0
package android.view;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_DPAD_UP = 19;
    public static final int KEYCODE_DPAD_DOWN = 20;
    public static final int KEYCODE_DPAD_LEFT = 21;
    public static final int KEYCODE_DPAD_RIGHT = 22;
    public static final int KEYCODE_DPAD_CENTER = 23;
    public static final int KEYCODE_TAB = 61;
    public static final int KEYCODE_SPACE = 62;
    public static final int KEYCODE_ENTER = 66;

    public int getRepeatCount() {
        return 0;
    }
}
