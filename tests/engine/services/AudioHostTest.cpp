// SPDX-License-Identifier: Apache-2.0
// The recording audio and host backends: what they hand back and what they put in the trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../ServiceTestSupport.h"
#include "audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "host/HostBridge.h"

using nlohmann::json;

namespace {

// Calls the recording audio and host objects and compares the complete list of trace events, in
// order, with lists built by event(). An event is an object with ev and fields, and fields is an
// empty object, not absent, when a call has nothing to report. The audio engine, the host bridge
// and the asset root are shared by the whole process, so tests that replace the engine or the root
// reset them before they end.
json event(const char* ev, json fields = json::object()) {
    return {{"ev", ev}, {"fields", fields}};
}

TEST(GameAudio, EveryCallGoesToTheTraceWithItsFieldsAndReachesTheBackend) {
    // A data folder without voice lines: every sound is shared and plays as named.
    zbtest::TempDir assets;
    std::string oldRoot = engine::FileUtils::getInstance().getAssetRoot();
    engine::FileUtils::getInstance().setAssetRoot(assets.path().string());
    auto backend = std::make_unique<audio::RecordingAudio>();
    // Taken before the move: the engine slot owns the object from then on, and this reference
    // holds until setEngine replaces it at the end.
    audio::RecordingAudio& a = *backend;
    audio::setEngine(std::move(backend));
    zbtest::TraceRecorder trace;
    audio::AudioEngine& game = audio::engine();
    game.playBackgroundMusic("Bg_music.mp3", true);
    game.pauseBackgroundMusic();
    // Calls go through the front engine; reading the state from the backend shows that they
    // arrived there too.
    EXPECT_TRUE(a.musicPaused());
    game.resumeBackgroundMusic();
    game.setBackgroundMusicVolume(0.5f);
    unsigned first = game.playEffect("Other button.mp3");
    unsigned second = game.playEffect("PARTICLE.mp3", true);
    game.stopEffect(first);
    game.stopAllEffects();
    game.pauseAllEffects();
    game.resumeAllEffects();
    game.setEffectsVolume(0.0f);

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(a.currentMusic(), "Bg_music.mp3");
    EXPECT_FALSE(a.musicPaused());
    EXPECT_FLOAT_EQ(game.getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(game.getEffectsVolume(), 0.0f);
    // nlohmann compares numbers by value across its number types, and 0.5 and 0 are exact both as
    // float and as double, so plain literals can stand here.
    std::vector<json> expected = {
        event("music.play", {{"file", "Bg_music.mp3"}, {"loop", true}, {"lang", ""}}),
        event("music.pause"),
        event("music.resume"),
        event("music.volume", {{"value", 0.5}}),
        event("sfx.play", {{"file", "Other button.mp3"}, {"id", 1}, {"loop", false}, {"lang", ""}}),
        event("sfx.play", {{"file", "PARTICLE.mp3"}, {"id", 2}, {"loop", true}, {"lang", ""}}),
        event("sfx.stop", {{"id", 1}}),
        event("sfx.stopAll"),
        event("sfx.pauseAll"),
        event("sfx.resumeAll"),
        event("sfx.volume", {{"value", 0.0}}),
    };
    EXPECT_EQ(trace.events(), expected);
    audio::setEngine(nullptr);
    engine::FileUtils::getInstance().setAssetRoot(oldRoot);
}

TEST(RecordingAudio, EffectIdsAreNeverZeroOrReused) {
    audio::RecordingAudio a;
    std::set<unsigned> seen;
    for (int i = 0; i < 1000; ++i) {
        unsigned id = a.playEffect("x.mp3");
        // Stopping on every third round would expose a counter that restarts or hands out freed
        // ids again.
        if (i % 3 == 0) a.stopAllEffects();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(AudioEngine, DefaultsToRecordingAndCanBeReplaced) {
    audio::setEngine(nullptr);
    EXPECT_NE(dynamic_cast<audio::RecordingAudio*>(&audio::backend()), nullptr);
    auto replacement = std::make_unique<audio::RecordingAudio>();
    // The address has to be read before the move empties the unique_ptr.
    audio::AudioEngine* raw = replacement.get();
    audio::setEngine(std::move(replacement));
    EXPECT_EQ(&audio::backend(), raw);
    // The game always talks to the same engine in front of the backend.
    EXPECT_NE(&audio::engine(), raw);
    audio::setEngine(nullptr);
}

TEST(RecordingHost, EveryCallGoesToTheTraceAndMissingMethodsAnswerFalse) {
    zbtest::TraceRecorder trace;
    host::RecordingHost h;
    h.markMissing("showInterstitialAd");
    // A call without an argument leaves the arg field out, while the empty string further down is
    // traced as an empty arg.
    EXPECT_TRUE(h.callStatic(host::Role::Activity, "showMore", "()V", std::nullopt));
    EXPECT_TRUE(h.callStatic(host::Role::JniHelper, "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                             std::string("Image_Save.png")));
    // A method marked missing is still traced, with found set to false; the calls that succeed
    // carry no found field.
    EXPECT_FALSE(h.callStatic(host::Role::ActivityBase, "showInterstitialAd", "()V", std::nullopt));
    EXPECT_TRUE(h.callStatic(host::Role::Analytics, "sendView", "(Ljava/lang/String;)V", std::string("")));

    std::vector<json> expected = {
        event("host", {{"role", "activity"}, {"method", "showMore"}, {"signature", "()V"}}),
        event("host", {{"role", "jniHelper"},
                       {"method", "SaveImageAndroidJNI"},
                       {"signature", "(Ljava/lang/String;)V"},
                       {"arg", "Image_Save.png"}}),
        event("host", {{"role", "activityBase"},
                       {"method", "showInterstitialAd"},
                       {"signature", "()V"},
                       {"found", false}}),
        event("host", {{"role", "analytics"},
                       {"method", "sendView"},
                       {"signature", "(Ljava/lang/String;)V"},
                       {"arg", ""}}),
    };
    EXPECT_EQ(trace.events(), expected);
}

TEST(HostBridge, RoleNamesAndTheDefaultBridge) {
    EXPECT_STREQ(host::roleName(host::Role::Activity), "activity");
    EXPECT_STREQ(host::roleName(host::Role::ActivityBase), "activityBase");
    EXPECT_STREQ(host::roleName(host::Role::JniHelper), "jniHelper");
    EXPECT_STREQ(host::roleName(host::Role::Analytics), "analytics");
    // Null selects the default bridge, so the result does not depend on what was installed before.
    host::setBridge(nullptr);
    EXPECT_NE(dynamic_cast<host::RecordingHost*>(&host::bridge()), nullptr);
}

} // namespace
