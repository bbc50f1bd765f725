// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

import org.zumbalo.app.GameAssets;
import org.zumbalo.app.GameAudio;
import org.zumbalo.app.GameRenderer;
import org.zumbalo.app.GameText;
import org.zumbalo.app.HostLog;
import org.zumbalo.app.JniHelper;

/**
 * Loads the game library into a real Java VM and plays it as a phone's GL thread would: an
 * off-screen GLES2 context current, nativeSetPaths, nativeInit, nativeResize, frames, touches,
 * the back key, pause and resume, a lost context and a resize. Frame N is compared with the
 * simulator's shot after N frames (the test library's frames are 1/60 s, its seed the
 * simulator's). Run with -Xcheck:jni; the runner fails on any JNI warning the VM prints.
 * Arguments: library, asset folder, writable folder, expected analytics identifier, the
 * simulator's shots folder, a folder for this run's pictures, and "folder" (data files read
 * from the asset folder), "assets" (served by the host's asset method) or "nopaths" (a host
 * that never calls nativeSetPaths).
 */
public final class JniHostTest {
    static final int W = 1024, H = 768;
    // Per-pixel tolerance against the simulator's shot, and the share of pixels allowed past it
    // (edges where the two pictures' rounding differs).
    static final int TOLERANCE = 12;
    static final double MAX_DIFFERING = 0.002;

    private static final List<String> failures = new ArrayList<>();
    private static int passed = 0;
    private static int frame = 0;
    private static File shots, pictures;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) {
            GameRenderer.nativeRender();
            frame++;
        }
    }

    // A tap at design point (x, y), origin bottom left, as the simulator's "tap X Y": the finger
    // goes down, a frame, up, a frame.
    private static void tap(float x, float y) {
        GameRenderer.nativeTouchesBegin(0, x, H - y);
        frames(1);
        GameRenderer.nativeTouchesEnd(0, x, H - y);
        frames(1);
    }

    private static Picture framebuffer() {
        return new Picture(W, H, TestGl.readPixels(W, H));
    }

    // The current frame against the simulator's shot `name` (taken after as many frames).
    private static Picture compare(String name, int[]... skips) throws Exception {
        Picture mine = framebuffer();
        mine.write(new File(pictures, name));
        Picture sim = Picture.read(new File(shots, name));
        double worst = 0;
        if (skips.length == 0) {
            worst = mine.differing(sim, TOLERANCE, null);
        } else {
            // Each skipped box in turn, and the pixels outside all of them.
            Picture masked = mask(mine, sim, skips);
            worst = masked.differing(sim, TOLERANCE, null);
        }
        System.out.printf("frame %d against the simulator's %s: %.5f of pixels differ%n", frame, name, worst);
        check(worst <= MAX_DIFFERING,
              String.format("frame %d matches the simulator's %s (%.4f of pixels differ)", frame, name, worst));
        return mine;
    }

    // `mine` with the boxes filled from `sim`: what text the host draws differently is left out.
    private static Picture mask(Picture mine, Picture sim, int[][] boxes) {
        byte[] px = mine.rgba.clone();
        for (int[] b : boxes)
            for (int y = Math.max(0, b[1]); y < Math.min(H, b[3]); y++)
                for (int x = Math.max(0, b[0]); x < Math.min(W, b[2]); x++)
                    System.arraycopy(sim.rgba, (y * W + x) * 4, px, (y * W + x) * 4, 4);
        return new Picture(W, H, px);
    }

    // A design-space box (x, y from the bottom, width, height) as a framebuffer box with a margin.
    private static int[] box(float x, float y, float w, float h, int margin) {
        return new int[] {(int) x - margin, (int) (H - y - h) - margin, (int) (x + w) + margin, (int) (H - y) + margin};
    }

    private static boolean called(String call) {
        return GameAudio.calls().contains(call);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String assets = args[1];
        Path writable = Path.of(args[2]);
        String analyticsId = args[3];
        shots = new File(args[4]);
        pictures = new File(args[5]);
        boolean served = args[6].equals("assets");

        long context = TestGl.makeContext(W, H);
        check(context != 0, "an off-screen GLES2 context is current");
        if (context == 0) finish();
        Probe.watchLog();
        if (args[6].equals("nopaths")) withoutPaths();
        Probe.seed(1);
        if (served) GameAssets.serveFrom(Path.of(assets));
        GameRenderer.nativeSetPaths(served ? "" : assets, writable.toString(), "en");
        // The advertising callbacks, called many times before the first frame: each runs once,
        // in the order of its last call.
        for (int i = 0; i < 100000; i++) {
            JniHelper.isAdColonyAdAvailable();
            JniHelper.AdColonyVideoShown();
        }
        GameRenderer.nativeInit(W, H);
        GameRenderer.nativeResize(W, H);
        check(HostLog.count("AppActivity.call_multilang(10)") == 1, "launch tells the host language 10");
        check(HostLog.count("AnalyticsBridge.setTrackerWithTrackingId(" + analyticsId + ")") == 1,
              "launch hands over the configured analytics identifier");
        check("MUSIC.mp3".equals(GameAudio.music()) && GameAudio.musicLoops() && GameAudio.musicAudible(),
              "MUSIC.mp3 loops from launch: " + GameAudio.calls());

        // The splash fades to the title screen; its analytics call throws.
        frames(150);
        check(Probe.messageBoxes() == 2, "the callbacks before the first frame ran once each: " + Probe.messageBoxes());
        check(storeHolds(writable, "\"isAdColonyAdAvailable\":false"), "the last callback before the first frame decides the stored value");
        check(!Probe.logLines().contains("before nativeSetPaths"), "nativeSetPaths came first: no error");
        compare("title.png");
        check(served == GameAssets.reads() > 0, "data files come from " + (served ? "the host" : "the folder"));
        check(HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Main_screen)") == 1,
              "the title screen sends its screen name (and survives the host's exception)");
        check(Probe.state().contains("\"scene\":\"Main_screen\""), "the title screen is running: " + Probe.state());
        check(HostLog.snapshot().stream().noneMatch(c -> c.contains("showMore")), "a missing host method is a no-op");

        // A tap on play plays its effect and leads to the level screen.
        frames(90);
        int before = GameAudio.calls().size();
        GameRenderer.nativeTouchesBegin(0, 357, H - 178);
        frames(1);
        GameRenderer.nativeTouchesEnd(0, 357, H - 178);
        check(GameAudio.calls().subList(before, GameAudio.calls().size()).stream().anyMatch(c -> c.startsWith("playEffect(")),
              "a tap on play plays its effect");
        frames(1);
        frames(150);
        // The captions are drawn by java.awt here and by SDL_ttf in the simulator.
        int[][] captions = {box(90.5f, 165, 197, 48, 24), box(385, 414.5f, 222, 85, 24), box(606.5f, 98, 217, 48, 24)};
        Picture level = compare("level.png", captions);
        check(GameText.drawn().contains("Add up to 6"), "the host's text class drew the captions: " + GameText.drawn());
        // Real letters: the caption's plate holds dark text strokes, not one flat colour.
        int dark = 0, all = 0;
        for (int y = captions[0][1] + 24; y < captions[0][3] - 24; y++)
            for (int x = captions[0][0] + 40; x < captions[0][2] - 40; x++) {
                all++;
                if (level.channel(x, y, 0) + level.channel(x, y, 1) + level.channel(x, y, 2) < 360) dark++;
            }
        check(dark > all / 20 && dark < all / 2, "the level screen's caption shows letters (" + dark + " of " + all + " dark)");

        // A lost context: the old one destroyed, a new one current, nativeInit again.
        TestGl.destroyContext(context);
        context = TestGl.makeContext(W, H);
        check(context != 0, "a new context is current");
        GameRenderer.nativeInit(W, H);
        GameRenderer.nativeResize(W, H);
        frames(30);
        compare("level-after-loss.png", captions);

        // A smaller surface and back: the picture fills the viewport it is given.
        GameRenderer.nativeResize(W / 2, H / 2);
        frames(1);
        Picture small = framebuffer();
        small.write(new File(pictures, "level-small.png"));
        Picture simLevel = Picture.read(new File(shots, "level-after-loss.png"));
        double smallDiff = small.part(0, H / 2, W / 2, H, 4).differing(simLevel.part(0, 0, W, H, 8), 40, null);
        check(smallDiff < 0.05, String.format("a half-size surface shows the whole picture at half size (%.3f differ)", smallDiff));
        GameRenderer.nativeResize(W, H);
        frames(29);
        compare("level-after-resize.png", captions);
        if (served) finish();

        // The surface made again with the context kept: nativeInit in the same live context frees
        // what the renderer held there before it uploads everything again, so memory stays flat.
        for (int i = 0; i < 3; i++)
            GameRenderer.nativeInit(W, H);
        long rssBefore = residentKiB();
        final int reinits = 30;
        for (int i = 0; i < reinits; i++)
            GameRenderer.nativeInit(W, H);
        long grown = residentKiB() - rssBefore;
        System.out.printf("%d nativeInit calls in one live context: resident memory %+d KiB%n", reinits, grown);
        check(grown < 40 * 1024, "nativeInit in the same live context keeps memory flat (" + grown + " KiB more)");

        // Pause silences, resume restores.
        GameRenderer.nativeOnPause();
        check(!GameAudio.musicAudible() && GameAudio.effectsPaused(), "pause silences: " + GameAudio.calls());
        GameRenderer.nativeOnResume();
        frames(1);
        check(GameAudio.musicAudible() && !GameAudio.effectsPaused(), "resume restores: " + GameAudio.calls());

        // Back to the title screen, its settings panel, and share: a real picture is saved.
        check(GameRenderer.nativeKeyDown(4), "the back key is taken");
        check(!GameRenderer.nativeKeyDown(24), "keys the game does not answer (volume up) are not");
        frames(240);
        tap(80, 690);
        frames(70);
        tap(389, 690);
        // The parental gate: its answer, read from the simulator's picture of the same frame.
        for (String line : Files.readAllLines(shots.toPath().resolve("gate.txt"))) {
            String[] xy = line.trim().split(" ");
            tap(Float.parseFloat(xy[0]), Float.parseFloat(xy[1]));
        }
        frames(130);
        check(HostLog.count("JniHelper.SaveImageAndroidJNI(Image_Save.png)") == 1, "share asks the host with the picture");
        File share = writable.resolve("Image_Save.png").toFile();
        Picture shared = share.exists() ? Picture.read(share) : null;
        check(shared != null && shared.width == W && shared.height == H && shared.colours(0, 0, W, H) > 100,
              "the share picture is a real " + W + "x" + H + " PNG");
        check(GameAudio.faults().isEmpty() && !called("stopEffect(0)"),
              "no stale or unknown stream is ever stopped: " + GameAudio.faults());

        // A banner request from a Java thread that is not the rendering thread.
        Thread t = new Thread(() -> JniHelper.ScaleMyView("89"));
        t.start();
        t.join();
        check(Probe.state().contains("\"pending\":true"), "the request waits for the next frame");
        frames(40);
        String state = Probe.state();
        check(state.contains("\"pending\":false") && state.contains("\"scaleY\":0.9"),
              "the next frames apply the request: " + state);

        // Advertising callbacks from another thread: handed to the rendering thread.
        Thread ad = new Thread(JniHelper::isAdColonyAdAvailable);
        ad.start();
        ad.join();
        frames(1);
        check(storeHolds(writable, "\"isAdColonyAdAvailable\":true"), "the ad callback stores true");

        // Moves and cancels reach the game without trouble.
        GameRenderer.nativeTouchesBegin(0, 512, 384);
        GameRenderer.nativeTouchesMove(new int[] {0}, new float[] {520}, new float[] {390});
        GameRenderer.nativeTouchesCancel(new int[] {0}, new float[] {520}, new float[] {390});
        frames(2);

        // Many host calls, some from native threads: local references stay bounded (the VM
        // prints a warning under -Xcheck:jni otherwise).
        int calls = HostLog.snapshot().size();
        Probe.hostCalls(100000, 4);
        check(HostLog.snapshot().size() - calls == 100000, "every host call arrives");

        // The keys alone, back to the title and into a phase: Enter taps the highlighted play
        // button, then on the level screen the phase button it starts on; in the phase the D-pad
        // and Tab move the highlight. Every key the library answers is taken.
        GameRenderer.nativeKeyDown(4);
        frames(150);
        GameRenderer.nativeKeyDown(4);
        frames(240);
        long levels = HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Level_screen)");
        check(GameRenderer.nativeKeyDown(66), "Enter is taken");
        frames(150);
        check(HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Level_screen)") == levels + 1,
              "Enter on the title's play button opens the level screen");
        long phases = 0;
        for (int p = 1; p <= 3; p++)
            phases += HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Phase_" + p + ")");
        check(GameRenderer.nativeKeyDown(23), "the D-pad's centre is taken");
        frames(150);
        long phasesAfter = 0;
        for (int p = 1; p <= 3; p++)
            phasesAfter += HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Phase_" + p + ")");
        check(phasesAfter == phases + 1, "the D-pad's centre on the level screen starts a phase");
        for (int code : new int[] {19, 20, 21, 22, 61, 62})
            check(GameRenderer.nativeKeyDown(code), "the key " + code + " is taken");
        frames(2);
        TestGl.destroyContext(context);
        finish();
    }

    // The store is written behind the frame: gives the writer up to 2 s to write `text`.
    private static boolean storeHolds(Path writable, String text) throws Exception {
        Path file = writable.resolve("UserDefault.json");
        String store = "";
        for (int i = 0; i < 200; ++i) {
            if (i > 0) Thread.sleep(10);
            if (Files.exists(file)) store = Files.readString(file).replace(" ", "");
            if (store.contains(text)) return true;
        }
        System.out.println("the store: " + store);
        return false;
    }

    // The VM's resident memory, after a collection of the Java heap.
    private static long residentKiB() throws Exception {
        System.gc();
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        return 0;
    }

    // A host that never calls nativeSetPaths: the store lands in a new temporary folder at every
    // launch, which the library says as an error at start.
    private static void withoutPaths() {
        GameRenderer.nativeInit(W, H);
        frames(2);
        check(Probe.logLines().contains("host: error: nativeInit before nativeSetPaths"),
              "nativeInit without nativeSetPaths is logged as an error: " + Probe.logLines());
        // As a host going to the background: the store's writer is done before the VM exits.
        GameRenderer.nativeOnPause();
        finish();
    }

    private static void finish() {
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
