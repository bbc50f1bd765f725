// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

import org.zumbalo.app.GameRenderer;

/**
 * Launches the library as a host does, on the start screen given, and runs a few frames: the
 * library reports what it started on its log (standard error). Arguments: library, asset
 * folder, writable folder, start screen ("" for none).
 */
public final class StartTable {
    private StartTable() {}

    public static void main(String[] args) {
        System.load(args[0]);
        long context = TestGl.makeContext(1024, 768);
        if (context == 0) {
            System.out.println("jni: no off-screen GLES2 context");
            System.exit(1);
        }
        GameRenderer.nativeSetPaths(args[1], args[2], "en");
        GameRenderer.nativeSetStart(args[3]);
        GameRenderer.nativeInit(1024, 768);
        GameRenderer.nativeResize(1024, 768);
        for (int i = 0; i < 3; i++) GameRenderer.nativeRender();
        System.out.println("jni: running " + Probe.state());
        TestGl.destroyContext(context);
    }
}
