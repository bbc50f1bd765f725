// SPDX-License-Identifier: Apache-2.0
package android.content;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Context {
    public android.content.res.AssetManager getAssets() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public java.io.File getFilesDir() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public android.content.res.Resources getResources() { throw new UnsupportedOperationException("compile-only stand-in"); }
}
