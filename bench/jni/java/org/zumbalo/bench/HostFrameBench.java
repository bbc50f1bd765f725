// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.bench;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.zumbalo.app.GameRenderer;
import org.zumbalo.test.Probe;
import org.zumbalo.test.TestGl;

/**
 * Plays the frame script (bench/scripts/host-minutes.txt) through nativeRender, as a phone's GL
 * thread does, on an off-screen 1024x768 GLES2 context, and prints each timed window's whole
 * frame time (nativeRender and the GPU finishing it): one JSON line per window, as the desktop
 * game's --bench-frames does. Arguments: library, script, asset folder, writable folder.
 */
public final class HostFrameBench {
    static final int W = 1024, H = 768;

    static final class Window {
        String name, scene = "";
        int from, to = -1;
        List<Double> us = new ArrayList<>();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        List<int[]> taps = new ArrayList<>(); // frame, x, y
        List<Window> windows = new ArrayList<>();
        int last = 0;
        for (String line : Files.readAllLines(Path.of(args[1]))) {
            if (line.isEmpty() || line.startsWith("#")) continue;
            String[] w = line.trim().split("\\s+");
            int frame = Integer.parseInt(w[0]);
            switch (w[1]) {
                case "tap": taps.add(new int[] {frame, (int) Float.parseFloat(w[2]), (int) Float.parseFloat(w[3])}); break;
                case "mark": {
                    Window win = new Window();
                    win.name = w[2];
                    win.from = frame;
                    windows.add(win);
                    break;
                }
                case "end": windows.get(windows.size() - 1).to = frame; break;
                default: throw new IllegalArgumentException("bad line: " + line);
            }
            last = Math.max(last, frame + 1);
        }
        if (TestGl.makeContext(W, H) == 0) throw new IllegalStateException("no GLES2 context");
        Probe.seed(1);
        GameRenderer.nativeSetPaths(args[2], args[3], "en");
        GameRenderer.nativeInit(W, H);
        GameRenderer.nativeResize(W, H);
        for (int frame = 0; frame < last; frame++) {
            for (int[] t : taps) {
                if (t[0] == frame) GameRenderer.nativeTouchesBegin(0, t[1], H - t[2]);
                if (t[0] + 1 == frame) GameRenderer.nativeTouchesEnd(0, t[1], H - t[2]);
            }
            long t0 = System.nanoTime();
            GameRenderer.nativeRender();
            TestGl.finish();
            double us = (System.nanoTime() - t0) / 1000.0;
            for (Window w : windows) {
                if (frame == w.from) {
                    String state = Probe.state();
                    int at = state.indexOf("\"scene\":\"");
                    w.scene = at < 0 ? "" : state.substring(at + 9, state.indexOf('"', at + 9));
                }
                if (frame >= w.from && frame < w.to) w.us.add(us);
            }
        }
        for (Window w : windows) {
            double[] us = w.us.stream().mapToDouble(Double::doubleValue).sorted().toArray();
            System.out.printf("{\"window\":\"%s\",\"scene\":\"%s\",\"frames\":%d,\"p50_us\":%.1f,\"p99_us\":%.1f}%n",
                              w.name, w.scene, us.length, at(us, 0.50), at(us, 0.99));
        }
        System.exit(0);
    }

    static double at(double[] sorted, double q) {
        if (sorted.length == 0) return 0;
        return sorted[Math.min(sorted.length - 1, (int) Math.ceil(q * sorted.length) - 1)];
    }
}
