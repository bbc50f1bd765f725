// SPDX-License-Identifier: Apache-2.0
package android.view;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class View {
    public View(android.content.Context context) {}
    public final int getWidth() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final int getHeight() { throw new UnsupportedOperationException("compile-only stand-in"); }
}
