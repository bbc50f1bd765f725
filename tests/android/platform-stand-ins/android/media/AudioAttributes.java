// SPDX-License-Identifier: Apache-2.0
package android.media;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public final class AudioAttributes {
    public static final int USAGE_GAME = 14, CONTENT_TYPE_SONIFICATION = 4;
    public static class Builder {
        public Builder setUsage(int usage) { return this; }
        public Builder setContentType(int type) { return this; }
        public AudioAttributes build() { throw new UnsupportedOperationException("compile-only stand-in"); }
    }
}
