// SPDX-License-Identifier: Apache-2.0
package android.graphics;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Typeface {
    public static final int NORMAL = 0, BOLD = 1;
    public static Typeface create(String family, int style) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
