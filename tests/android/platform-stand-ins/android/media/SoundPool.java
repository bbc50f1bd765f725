// SPDX-License-Identifier: Apache-2.0
package android.media;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class SoundPool {
    public static class Builder {
        public Builder setMaxStreams(int n) { return this; }
        public Builder setAudioAttributes(AudioAttributes a) { return this; }
        public SoundPool build() { throw new UnsupportedOperationException("compile-only stand-in"); }
    }
    public int load(android.content.res.AssetFileDescriptor fd, int priority) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final int play(int sound, float left, float right, int priority, int loop, float rate) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final void stop(int stream) {}
    public final void setVolume(int stream, float left, float right) {}
    public final void autoPause() {}
    public final void autoResume() {}
}
