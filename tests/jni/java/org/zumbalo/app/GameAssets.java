// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.atomic.AtomicInteger;

/** Serves the game's data files by name, as a host does from its packaged assets. */
public final class GameAssets {
    private static volatile Path root;
    private static final AtomicInteger reads = new AtomicInteger();

    private GameAssets() {}

    public static void serveFrom(Path folder) { root = folder; }
    public static int reads() { return reads.get(); }

    public static byte[] readAsset(String name) {
        reads.incrementAndGet();
        Path folder = root;
        if (folder == null) return null;
        Path file = folder.resolve(name).normalize();
        if (!file.startsWith(folder) || !Files.isRegularFile(file)) return null;
        try {
            return Files.readAllBytes(file);
        } catch (IOException e) {
            return null;
        }
    }
}
