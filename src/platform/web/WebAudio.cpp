// SPDX-License-Identifier: Apache-2.0
// Each call goes to the page's sound player (Module.zbHost.sound in host.js).
#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, zb_sound_music, (const char* file, int loop), {
    Module.zbHost.sound.playMusic(UTF8ToString(file), !!loop);
});
// One entry point for both directions: nonzero pauses the music, 0 resumes it.
EM_JS(void, zb_sound_music_paused, (int paused), {
    if (paused) Module.zbHost.sound.pauseMusic(); else Module.zbHost.sound.resumeMusic();
});
EM_JS(void, zb_sound_music_volume, (float volume), {
    Module.zbHost.sound.setMusicVolume(volume);
});
// UTF8ToString copies the name into a JavaScript string during the call, so the pointer need not
// stay valid after it.
EM_JS(void, zb_sound_effect, (unsigned id, const char* file, int loop), {
    Module.zbHost.sound.playEffect(id, UTF8ToString(file), !!loop);
});
EM_JS(void, zb_sound_stop_effect, (unsigned id), {
    Module.zbHost.sound.stopEffect(id);
});
// 0 stops, 1 pauses, and any other value falls through to resume, so a new action needs its own
// branch before the else.
EM_JS(void, zb_sound_all_effects, (int what), {
    const sound = Module.zbHost.sound;
    if (what == 0) sound.stopAllEffects(); else if (what == 1) sound.pauseAllEffects(); else sound.resumeAllEffects();
});
EM_JS(void, zb_sound_effects_volume, (float volume), {
    Module.zbHost.sound.setEffectsVolume(volume);
});
// clang-format on

namespace web {
namespace {
// The script body above cannot see these names and compares bare numbers, so both places must
// change together.
enum AllEffects { kStop = 0, kPause = 1, kResume = 2 };
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudio::playBackgroundMusic(file, loop);
    zb_sound_music(file.c_str(), loop ? 1 : 0);
}

void WebAudio::pauseBackgroundMusic() {
    RecordingAudio::pauseBackgroundMusic();
    zb_sound_music_paused(1);
}

void WebAudio::resumeBackgroundMusic() {
    RecordingAudio::resumeBackgroundMusic();
    zb_sound_music_paused(0);
}

// The recorder and the page get the same unclamped value; no range is applied here.
void WebAudio::setBackgroundMusicVolume(float volume) {
    RecordingAudio::setBackgroundMusicVolume(volume);
    zb_sound_music_volume(volume);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop) {
    // The base class picks the id, so it must run first: the page files the sound under that
    // number, and a later stopEffect(id) names the same one.
    unsigned id = RecordingAudio::playEffect(file, loop);
    zb_sound_effect(id, file.c_str(), loop ? 1 : 0);
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    RecordingAudio::stopEffect(id);
    zb_sound_stop_effect(id);
}

void WebAudio::stopAllEffects() {
    RecordingAudio::stopAllEffects();
    zb_sound_all_effects(kStop);
}

void WebAudio::pauseAllEffects() {
    RecordingAudio::pauseAllEffects();
    zb_sound_all_effects(kPause);
}

// kResume is 2, which matches neither test in zb_sound_all_effects and so reaches its else branch.
void WebAudio::resumeAllEffects() {
    RecordingAudio::resumeAllEffects();
    zb_sound_all_effects(kResume);
}

void WebAudio::setEffectsVolume(float volume) {
    RecordingAudio::setEffectsVolume(volume);
    zb_sound_effects_volume(volume);
}

} // namespace web
