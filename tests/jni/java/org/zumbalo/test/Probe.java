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
}
