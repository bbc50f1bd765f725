// SPDX-License-Identifier: Apache-2.0
package android.graphics;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public final class Bitmap {
    public enum Config { ARGB_8888 }
    public static Bitmap createBitmap(int width, int height, Config config) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public void getPixels(int[] pixels, int offset, int stride, int x, int y, int width, int height) {}
    public void recycle() {}
}
