// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * A recording audio class: plays nothing, keeps what would be heard. Like a sound pool it
 * answers 0 for the first play of a sound (still loading), and it hands its few stream numbers
 * out again, so that stale ids show.
 */
public final class GameAudio {
    private static final int STREAMS = 4;
    private static final List<String> calls = new ArrayList<>();
    private static final Set<String> loaded = new HashSet<>();
    private static final Set<Integer> playing = new HashSet<>();
    private static int nextStream = 0;
    private static String music;
    private static boolean musicLoops, musicPlaying, effectsPaused;
    private static final List<String> faults = new ArrayList<>();

    private GameAudio() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized void playMusic(String file, boolean loop) {
        record("playMusic(" + file + "," + loop + ")");
        music = file;
        musicLoops = loop;
        musicPlaying = true;
    }
    public static synchronized void pauseMusic() { record("pauseMusic()"); musicPlaying = false; }
    public static synchronized void resumeMusic() { record("resumeMusic()"); musicPlaying = music != null; }
    public static synchronized void setMusicVolume(float v) { record("setMusicVolume(" + v + ")"); }

    public static synchronized int playEffect(String file, boolean loop, float volume) {
        record("playEffect(" + file + "," + loop + ")");
        if (loaded.add(file)) return 0; // still loading: a sound pool plays nothing yet
        int stream = nextStream % STREAMS + 1;
        nextStream++;
        playing.add(stream);
        return stream;
    }
    public static synchronized void stopEffect(int stream) {
        record("stopEffect(" + stream + ")");
        if (stream <= 0 || !playing.contains(stream)) faults.add("stopEffect(" + stream + ") of no stream handed out");
    }
    public static synchronized void stopAllEffects() { record("stopAllEffects()"); playing.clear(); }
    public static synchronized void pauseAllEffects() { record("pauseAllEffects()"); effectsPaused = true; }
    public static synchronized void resumeAllEffects() { record("resumeAllEffects()"); effectsPaused = false; }
    public static synchronized void setEffectsVolume(float v) { record("setEffectsVolume(" + v + ")"); }

    public static synchronized List<String> calls() { return new ArrayList<>(calls); }
    public static synchronized List<String> faults() { return new ArrayList<>(faults); }
    public static synchronized String music() { return music; }
    public static synchronized boolean musicLoops() { return musicLoops; }
    /** True when music would be heard now. */
    public static synchronized boolean musicAudible() { return musicPlaying; }
    public static synchronized boolean effectsPaused() { return effectsPaused; }
}
