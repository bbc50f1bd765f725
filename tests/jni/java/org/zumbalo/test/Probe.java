// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

/** Diagnostics that only the test build of the library provides. */
public final class Probe {
    private Probe() {}

    /** The running scene's name, the top layer's y scale and the pending banner request. */
    public static native String state();
    /** Makes n host calls in all, spread over the given number of native threads. */
    public static native void hostCalls(int n, int threads);
    /** Seeds the game's random source, as the simulator's --seed does. */
    public static native void seed(int value);
    /** Fixes the engine clock's date (YYYYMMDD), as the simulator's --date does. */
    public static native void date(int yyyymmdd);
    /** From now on, keeps the engine's log lines and counts its message boxes. */
    public static native void watchLog();
    /** The log lines since watchLog(), each ending with a newline. */
    public static native String logLines();
    /** The message boxes shown since watchLog(). */
    public static native int messageBoxes();
    /**
     * From now on, writes every event of the game to `path` as the simulator's trace does (JSON
     * Lines, each with the game's time); false when the file cannot be written.
     */
    public static native boolean recordTrace(String path);
    /** Ends the trace recordTrace() began, with every line written. */
    public static native void endTrace();
    /** The name of what the keys' highlight is on ("" for nothing). */
    public static native String highlighted();
    /** The name of what the screen on show thinks a child most likely taps next ("" for none). */
    public static native String likelyTarget();
    /** The names of what can be tapped on the screen on show, in reading order, one a line. */
    public static native String tapTargets();
    /** Queues values the game's random source gives first, as the simulator's "rand" line. */
    public static native void rand(int... values);
}
