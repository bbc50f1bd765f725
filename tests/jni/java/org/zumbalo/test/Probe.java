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
    /** From now on, keeps the engine's log lines and counts its message boxes. */
    public static native void watchLog();
    /** The log lines since watchLog(), each ending with a newline. */
    public static native String logLines();
    /** The message boxes shown since watchLog(). */
    public static native int messageBoxes();
}
