package org.zumbalo.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

import org.zumbalo.app.GameRenderer;
import org.zumbalo.app.HostLog;
import org.zumbalo.app.JniHelper;

/**
 * Loads the game library into a real Java VM, starts it as a host would and checks the calls
 * in both directions. Run with -Xcheck:jni; the runner fails on any JNI warning it prints.
 * Arguments: library path, asset folder, writable folder, expected analytics identifier.
 */
public final class JniHostTest {
    private static final List<String> failures = new ArrayList<>();
    private static int passed = 0;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAILED: " + what);
        }
    }

    private static void frames(int n) throws InterruptedException {
        for (int i = 0; i < n; i++) {
            GameRenderer.nativeRender();
            Thread.sleep(17);
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String assets = args[1];
        Path writable = Path.of(args[2]);
        String analyticsId = args[3];

        GameRenderer.nativeSetPaths(assets, writable.toString(), "en");
        GameRenderer.nativeInit(1024, 768);
        check(HostLog.count("AppActivity.call_multilang(10)") == 1, "launch tells the host language 10");
        check(HostLog.count("AnalyticsBridge.setTrackerWithTrackingId(" + analyticsId + ")") == 1,
              "launch hands over the configured analytics identifier");

        // The splash fades to the title screen after a second; its analytics call throws.
        frames(90);
        check(HostLog.count("AnalyticsBridge.sendScreen(Zumbalo_Main_screen)") == 1,
              "the title screen sends its screen name (and survives the host's exception)");
        check(Probe.state().contains("\"scene\":\"Main_screen\""), "the title screen is running: " + Probe.state());
        check(HostLog.snapshot().stream().noneMatch(c -> c.contains("showMore")), "a missing host method is a no-op");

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
        // The store is written behind the frame: give the writer a moment.
        String store = "";
        for (int i = 0; i < 200 && !store.replace(" ", "").contains("\"isAdColonyAdAvailable\":true"); ++i) {
            if (i > 0) Thread.sleep(10);
            Path file = writable.resolve("UserDefault.json");
            if (Files.exists(file)) store = Files.readString(file);
        }
        check(store.replace(" ", "").contains("\"isAdColonyAdAvailable\":true"), "the ad callback stores true: " + store);

        // Touches and the back key reach the game without trouble.
        GameRenderer.nativeTouchesBegin(0, 512, 384);
        GameRenderer.nativeTouchesMove(new int[] {0}, new float[] {520}, new float[] {390});
        GameRenderer.nativeTouchesEnd(0, 520, 390);
        check(GameRenderer.nativeKeyDown(4), "the back key is taken");
        check(!GameRenderer.nativeKeyDown(24), "other keys are not");
        frames(2);

        // The surface is recreated: nothing of the game is built again.
        long trackers = HostLog.snapshot().stream().filter(c -> c.startsWith("AnalyticsBridge.setTracker")).count();
        GameRenderer.nativeOnPause();
        GameRenderer.nativeOnResume();
        GameRenderer.nativeInit(1024, 768);
        frames(2);
        check(HostLog.snapshot().stream().filter(c -> c.startsWith("AnalyticsBridge.setTracker")).count() == trackers,
              "a second start-up builds no second game");

        // Many host calls, some from native threads: local references stay bounded (the VM
        // prints a warning under -Xcheck:jni otherwise).
        int before = HostLog.snapshot().size();
        Probe.hostCalls(100000, 4);
        check(HostLog.snapshot().size() - before == 100000, "every host call arrives");

        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
