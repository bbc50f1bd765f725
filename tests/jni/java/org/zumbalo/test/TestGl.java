// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

/** Test-only: an off-screen GLES2 context with a pbuffer surface, current on this thread. */
public final class TestGl {
    private TestGl() {}

    /** Makes a context with a width x height pbuffer current; 0 when none can be had. */
    public static native long makeContext(int width, int height);
    public static native void destroyContext(long context);
    /** Framebuffer 0's pixels, RGBA rows top to bottom. */
    public static native byte[] readPixels(int width, int height);
    /** Waits for the GPU to finish every command so far. */
    public static native void finish();
}
