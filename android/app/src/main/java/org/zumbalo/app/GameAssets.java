// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.content.res.AssetManager;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/** The game's data files, packed in the application's assets, by name. Any thread. */
public final class GameAssets {
    private static volatile AssetManager assets;

    private GameAssets() {}

    static void use(AssetManager manager) { assets = manager; }

    /** The file's bytes, or null when the package has no such file. */
    public static byte[] readAsset(String name) {
        AssetManager manager = assets;
        if (manager == null) return null;
        try (InputStream in = manager.open(name)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buffer = new byte[64 * 1024];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }
}
