// SPDX-License-Identifier: Apache-2.0
package android.content.res;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class AssetFileDescriptor implements java.io.Closeable {
    public java.io.FileDescriptor getFileDescriptor() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public long getStartOffset() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public long getLength() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public void close() throws java.io.IOException {}
}
