// SPDX-License-Identifier: Apache-2.0
package android.media;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class MediaPlayer {
    public void setDataSource(java.io.FileDescriptor fd, long offset, long length) throws java.io.IOException {}
    public void setLooping(boolean loop) {}
    public void setVolume(float left, float right) {}
    public void prepare() throws java.io.IOException {}
    public void start() {}
    public void pause() {}
    public void release() {}
}
