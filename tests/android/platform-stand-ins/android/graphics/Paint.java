// SPDX-License-Identifier: Apache-2.0
package android.graphics;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Paint {
    public static final int ANTI_ALIAS_FLAG = 1;
    public static class FontMetricsInt {
        public int ascent, descent;
    }
    public Paint(int flags) {}
    public Typeface setTypeface(Typeface typeface) { return typeface; }
    public void setTextSize(float size) {}
    public void setColor(int color) {}
    public void setTextLocale(java.util.Locale locale) {}
    public FontMetricsInt getFontMetricsInt() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public float measureText(String text) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
