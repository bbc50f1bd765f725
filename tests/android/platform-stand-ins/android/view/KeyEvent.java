package android.view;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
