// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The game's sound: effects on a SoundPool, music on a MediaPlayer, both read from the
 * packaged data files (stored uncompressed, see app/build.gradle). Called on the GL thread.
 */
public final class GameAudio {
    private static AssetManager assets;
    private static SoundPool pool;
    private static final Map<String, Integer> sounds = new HashMap<>();
    private static final Set<Integer> streams = new HashSet<>();
    private static MediaPlayer music;
    private static float musicVolume = 1f;

    private GameAudio() {}

    static synchronized void use(AssetManager manager) {
        assets = manager;
        AudioAttributes attributes = new AudioAttributes.Builder()
                                         .setUsage(AudioAttributes.USAGE_GAME)
                                         .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                                         .build();
        pool = new SoundPool.Builder().setMaxStreams(8).setAudioAttributes(attributes).build();
    }

    public static synchronized void playMusic(String file, boolean loop) {
        if (music != null) music.release();
        music = new MediaPlayer();
        try (AssetFileDescriptor fd = assets.openFd(file)) {
            music.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            music.setLooping(loop);
            music.setVolume(musicVolume, musicVolume);
            music.prepare();
            music.start();
        } catch (IOException e) {
            music.release();
            music = null;
        }
    }
    public static synchronized void pauseMusic() { if (music != null) music.pause(); }
    public static synchronized void resumeMusic() { if (music != null) music.start(); }
    public static synchronized void setMusicVolume(float v) {
        musicVolume = v;
        if (music != null) music.setVolume(v, v);
    }

    /** The stream it plays on; 0 while the sound is still loading (it plays next time). */
    public static synchronized int playEffect(String file, boolean loop, float volume) {
        Integer sound = sounds.get(file);
        if (sound == null) {
            try (AssetFileDescriptor fd = assets.openFd(file)) {
                sound = pool.load(fd, 1);
            } catch (IOException e) {
                sound = 0;
            }
            sounds.put(file, sound);
        }
        if (sound == 0) return 0;
        int stream = pool.play(sound, volume, volume, 1, loop ? -1 : 0, 1f);
        if (stream != 0) streams.add(stream);
        return stream;
    }
    public static synchronized void stopEffect(int stream) {
        pool.stop(stream);
        streams.remove(stream);
    }
    public static synchronized void stopAllEffects() {
        for (int stream : streams) pool.stop(stream);
        streams.clear();
    }
    public static synchronized void pauseAllEffects() { pool.autoPause(); }
    public static synchronized void resumeAllEffects() { pool.autoResume(); }
    public static synchronized void setEffectsVolume(float v) {
        for (int stream : streams) pool.setVolume(stream, v, v);
    }
}
