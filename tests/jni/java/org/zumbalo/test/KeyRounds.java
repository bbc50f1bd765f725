// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.zumbalo.app.GameRenderer;

/**
 * A child's way from the title screen through a round of each phase and back to the title, in
 * a real Java VM, with the keys alone ("keys": the D-pad's arrows move the highlight, Enter taps)
 * or with one switch ("switch": a grown-up first turns switch scanning on in the grown-ups'
 * corner, past the parental gate, with the keys; the child then presses only Space while the
 * highlight steps by itself). It writes the game's trace and the same way as a simulator script
 * that taps, frame for frame, what each press tapped: a navigation key or a frame waited for the
 * scan is a frame of waiting, a press a tap on the node the highlight was on. run.sh plays that
 * script in the simulator and compares the two traces.
 * Arguments: library, asset folder, writable folder, "keys" or "switch", trace file, script file.
 */
public final class KeyRounds {
    static final int W = 1024, H = 768;
    static final int KEY_RIGHT = 22, KEY_ENTER = 66, KEY_SPACE = 62;
    // The most arrow presses, and the longest wait for the scan or a screen, before a target
    // counts as out of reach.
    static final int MOST_MOVES = 40;
    static final int LONGEST_WAIT_FRAMES = 60 * 40;
    // The simulator's date, which the learning record stores at each round's end.
    static final int SIMULATOR_DATE = 20260105;

    /** How the presses are made. */
    enum Input { KEYS, SWITCH }

    enum Kind { SCENE, TAP, EVERY, RAND, WAIT }

    /**
     * One thing of the way: waiting until a screen runs (SCENE), tapping a target after a wait
     * (TAP; with random values queued just before the press when given), tapping each listed
     * target that matches, one after another (EVERY), queueing random values after a wait
     * (RAND) or only waiting (WAIT). A target is a node's name, "*" for what the screen thinks
     * a child taps next (a round's next right tap), or "~PART" for any node whose name holds PART.
     */
    record Step(Kind kind, double seconds, String target, int... values) {}

    static Step scene(String name) { return new Step(Kind.SCENE, 0, name); }
    static Step tap(double wait, String target, int... values) { return new Step(Kind.TAP, wait, target, values); }
    static Step every(double wait, String target) { return new Step(Kind.EVERY, wait, target); }
    static Step rand(double wait, int... values) { return new Step(Kind.RAND, wait, null, values); }
    static Step waitFor(double wait) { return new Step(Kind.WAIT, wait, null); }

    /** A round of each phase, each left by its home button once the round is over. */
    static final List<Step> CHILD = List.of(
        scene("Main_screen"), tap(2.0, "playButton"),
        scene("Level_screen"), tap(1.5, "level1Button"),
        // The first play's throw, every fallen pin, the total; the next round opens.
        scene("Phase_1"), tap(3.5, "helpBoard"), every(4.5, "~Pins["), tap(1.5, "*"), tap(6.0, "levelButton"),
        scene("Level_screen"), tap(1.5, "level2Button"),
        // Both piles, then the total (the boards' order drawn from the values).
        scene("Phase_2"), tap(9.5, "*"), tap(0.5, "*"), rand(0.8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1), tap(2.0, "*"),
        tap(6.0, "levelButton"),
        scene("Level_screen"), tap(1.5, "level3Button"),
        // The boy asks for toys; the two groups of toys, then the sum.
        scene("Phase_3"), rand(7.9, 0), tap(1.7, "toyItems[3]"), tap(1.6, "toyItems[0]"),
        rand(0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), tap(2.2, "*"), tap(6.0, "levelButton"),
        scene("Level_screen"), tap(1.5, "backButton"),
        scene("Main_screen"), waitFor(2.0));

    /**
     * A grown-up turns switch scanning on: the settings panel, its lock, the gate's answer (the
     * values make it 0, 1, 2, 3 on a keypad in order), the corner's scanning switch, its step
     * down to 1 s (1.5, 2, 3, 4, then 1), and the corner closed.
     */
    static final List<Step> GROWN_UP = List.of(
        scene("Main_screen"), tap(2.0, "settingsButton"), tap(1.1, "lockButton", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        tap(0.5, "keys[0]"), tap(0.5, "keys[1]"), tap(0.5, "keys[2]"), tap(0.5, "keys[3]"),
        tap(1.0, "switches[2].button"), tap(0.5, "scanStepButton"), tap(0.5, "scanStepButton"),
        tap(0.5, "scanStepButton"), tap(0.5, "scanStepButton"), tap(0.5, "closeButton"));

    private final List<String> script = new ArrayList<>();
    private final List<String> failures = new ArrayList<>();
    private int pendingFrames = 0;

    // Frames run here are frames of waiting in the script.
    private void frames(int n) {
        for (int i = 0; i < n; i++) GameRenderer.nativeRender();
        pendingFrames += n;
    }

    private void line(String text) {
        if (pendingFrames > 0) script.add("frames " + pendingFrames);
        pendingFrames = 0;
        script.add(text);
    }

    private static int framesOf(double seconds) {
        return (int) Math.round(seconds * 60);
    }

    private static List<String> listed() {
        return Arrays.asList(Probe.tapTargets().split("\n"));
    }

    private static boolean matches(String name, String target) {
        if (name.isEmpty()) return false;
        if (target.equals("*")) return name.equals(Probe.likelyTarget());
        if (target.startsWith("~")) return name.contains(target.substring(1));
        return name.equals(target);
    }

    private static boolean onTarget(String target) {
        return matches(Probe.highlighted(), target);
    }

    private static String running() {
        String state = Probe.state();
        int at = state.indexOf("\"scene\":\"") + 9;
        return state.substring(at, state.indexOf('"', at));
    }

    // Brings the highlight onto `target`: the right arrow steps it along the screen's things in
    // reading order, each press a frame; or the scan steps it, each frame waited for.
    private boolean reach(String target, Input input) {
        if (input == Input.KEYS) {
            for (int moves = 0; !onTarget(target) && moves < MOST_MOVES; moves++) {
                GameRenderer.nativeKeyDown(KEY_RIGHT); // the first shows the highlight where it starts
                frames(1);
            }
        } else {
            for (int waited = 0; !onTarget(target) && waited < LONGEST_WAIT_FRAMES; waited++) frames(1);
        }
        return onTarget(target);
    }

    // The press of Enter or of the switch: a finger's tap on the highlighted node, down for a
    // frame and lifted before the next.
    private void press(Input input, int[] values) {
        if (values.length > 0) randLine(values);
        line("tapnode " + Probe.highlighted());
        GameRenderer.nativeKeyDown(input == Input.KEYS ? KEY_ENTER : KEY_SPACE);
        GameRenderer.nativeRender();
        GameRenderer.nativeRender();
    }

    private void randLine(int[] values) {
        StringBuilder text = new StringBuilder("rand");
        for (int v : values) text.append(' ').append(v);
        line(text.toString());
        Probe.rand(values);
    }

    private void tapStep(Step step, Input input) {
        frames(framesOf(step.seconds()));
        String target = step.target();
        if (!reach(target, input)) {
            failures.add(input + ": the highlight did not reach " + target + " on " + running() + " (on '" +
                         Probe.highlighted() + "', listed: " + listed() + ")");
            return;
        }
        press(input, step.values());
    }

    void play(List<Step> steps, Input input) {
        for (Step step : steps) {
            if (!failures.isEmpty()) return;
            switch (step.kind()) {
            case SCENE -> {
                int waited = 0;
                for (; !running().equals(step.target()) && waited < LONGEST_WAIT_FRAMES; waited++) frames(1);
                if (!running().equals(step.target()))
                    failures.add(input + ": " + step.target() + " never came (on " + running() + ")");
            }
            case TAP -> tapStep(step, input);
            case EVERY -> {
                // The first after the step's wait; the next, and the step after, 0.3 s after the last.
                frames(framesOf(step.seconds()));
                String part = step.target().substring(1);
                while (failures.isEmpty() && listed().stream().anyMatch(n -> n.contains(part))) {
                    tapStep(tap(0, step.target()), input);
                    frames(framesOf(0.3));
                }
            }
            case RAND -> {
                frames(framesOf(step.seconds()));
                randLine(step.values());
            }
            case WAIT -> frames(framesOf(step.seconds()));
            }
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String mode = args[3];
        long context = TestGl.makeContext(W, H);
        if (context == 0 || !Probe.recordTrace(args[4])) {
            System.out.println("jni: no off-screen GLES2 context or no trace file");
            System.exit(1);
        }
        GameRenderer.nativeSetPaths(args[1], args[2], "en");
        GameRenderer.nativeInit(W, H);
        GameRenderer.nativeResize(W, H);
        Probe.date(SIMULATOR_DATE);
        KeyRounds way = new KeyRounds();
        if (mode.equals("switch")) {
            way.play(GROWN_UP, Input.KEYS);
            way.play(CHILD, Input.SWITCH);
        } else {
            way.play(CHILD, Input.KEYS);
        }
        way.line("# the end");
        Probe.endTrace();
        // As a host going to the background: the store's writer is done before the VM exits.
        GameRenderer.nativeOnPause();
        Files.write(Path.of(args[5]), way.script);
        TestGl.destroyContext(context);
        for (String f : way.failures) System.out.println("FAILED: " + f);
        System.out.println("jni: " + mode + ": " + way.script.size() + " script lines");
        System.exit(way.failures.isEmpty() ? 0 : 1);
    }
}
