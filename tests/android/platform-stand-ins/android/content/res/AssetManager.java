// SPDX-License-Identifier: Apache-2.0
package android.content.res;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public final class AssetManager {
    public java.io.InputStream open(String name) throws java.io.IOException { throw new UnsupportedOperationException("compile-only stand-in"); }
    public AssetFileDescriptor openFd(String name) throws java.io.IOException { throw new UnsupportedOperationException("compile-only stand-in"); }
}
