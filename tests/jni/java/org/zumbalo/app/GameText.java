// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The host's text class: draws text with java.awt, white with coverage in alpha. The drawing
 * happens in a helper VM (TextDrawer): the JDK's own font scaler calls back into Java without
 * checking for exceptions, which -Xcheck:jni reports as warnings of its own, and this VM must
 * show the library's calls alone.
 */
public final class GameText {
    private static final List<String> drawn = Collections.synchronizedList(new ArrayList<>());
    private static Process drawer;
    private static DataOutputStream toDrawer;
    private static DataInputStream fromDrawer;

    private GameText() {}

    private static void start() throws IOException {
        String java = System.getProperty("java.home") + "/bin/java";
        drawer = new ProcessBuilder(java, "-Djava.awt.headless=true", "-cp", System.getProperty("java.class.path"),
                                    TextDrawer.class.getName())
                     .redirectError(ProcessBuilder.Redirect.INHERIT)
                     .start();
        toDrawer = new DataOutputStream(drawer.getOutputStream());
        fromDrawer = new DataInputStream(drawer.getInputStream());
    }

    public static synchronized int[] drawText(String text, String font, float size) {
        drawn.add(text);
        try {
            if (drawer == null) start();
            toDrawer.writeUTF(text);
            toDrawer.writeUTF(font);
            toDrawer.writeFloat(size);
            toDrawer.flush();
            int n = fromDrawer.readInt();
            if (n < 0) return null;
            int[] out = new int[n];
            for (int i = 0; i < n; i++) out[i] = fromDrawer.readInt();
            return out;
        } catch (IOException e) {
            throw new IllegalStateException("the text drawer failed", e);
        }
    }

    public static List<String> drawn() {
        synchronized (drawn) {
            return new ArrayList<>(drawn);
        }
    }
}
