// SPDX-License-Identifier: Apache-2.0
package android.graphics;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Canvas {
    public Canvas(Bitmap bitmap) {}
    public void drawText(String text, float x, float y, Paint paint) {}
}
