// SPDX-License-Identifier: Apache-2.0
// The SDL2_mixer backend on SDL's silent audio driver: effect ids, channels and stale ids, and
// sound files that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/ServiceTestSupport.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "support/FaultyFileSystem.h"

namespace {

// A mono 16-bit PCM WAV of `samples` samples of a square wave.
void writeWav(const std::string& path, int samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

TEST(SdlMixerAudio, StaleIdsNeverStopAnotherSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto dir = std::filesystem::temp_directory_path() / ("zb-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    writeWav((dir / "beep.wav").string(), 22050);
    engine::FileUtils::getInstance().setAssetRoot(dir.string());
    {
        audio::SdlMixerAudio mixer(2);
        ASSERT_TRUE(mixer.isOpen());
        unsigned a = mixer.playEffect("beep.wav", true);
        unsigned b = mixer.playEffect("beep.wav", true);
        EXPECT_NE(a, 0u);
        EXPECT_NE(a, b);
        EXPECT_GE(mixer.channelOf(a), 0);
        EXPECT_GE(mixer.channelOf(b), 0);
        EXPECT_NE(mixer.channelOf(a), mixer.channelOf(b));

        // Every channel busy: the effect gets an id and plays nowhere.
        unsigned full = mixer.playEffect("beep.wav", true);
        EXPECT_NE(full, 0u);
        EXPECT_EQ(mixer.channelOf(full), -1);

        int channelA = mixer.channelOf(a);
        mixer.stopEffect(a);
        EXPECT_EQ(mixer.channelOf(a), -1);
        unsigned c = mixer.playEffect("beep.wav", true);
        EXPECT_EQ(mixer.channelOf(c), channelA); // the freed channel is reused
        mixer.stopEffect(a);                     // stale: must leave c playing
        EXPECT_EQ(mixer.channelOf(c), channelA);
        EXPECT_GE(mixer.channelOf(b), 0);

        // A missing file is logged and plays nothing; its id is still fresh.
        unsigned missing = mixer.playEffect("nothing-here.wav");
        EXPECT_GT(missing, c);
        EXPECT_EQ(mixer.channelOf(missing), -1);

        mixer.stopAllEffects();
        EXPECT_EQ(mixer.channelOf(b), -1);
        EXPECT_EQ(mixer.channelOf(c), -1);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

// Sound files that cannot be read play nothing: one log line with the cause, the id is still
// fresh, and the mixer goes on playing the sounds it can read.
TEST(SdlMixerAudio, SoundFilesThatFailAreSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    zbtest::TempDir dir;
    writeWav(dir.file("beep.wav"), 22050);
    writeWav(dir.file("worn.wav"), 22050);
    std::filesystem::create_directories(dir.file("folder.mp3"));
    zbtest::writeFile(dir.file("noise.mp3"), "not a sound at all");
    zbtest::FaultyFileSystem faulty;
    faulty.failReads("/worn.wav");
    engine::ScopedFileSystem layer(faulty);
    engine::FileUtils::getInstance().setAssetRoot(dir.path().string());
    zbtest::TraceRecorder trace;
    {
        audio::SdlMixerAudio mixer(4);
        ASSERT_TRUE(mixer.isOpen());
        const std::pair<std::string, std::string> cases[] = {
            {"worn.wav", "FileUtils: missing data file 'worn.wav': Input/output error"},
            {"folder.mp3", "FileUtils: missing data file 'folder.mp3': Is a directory"},
            {"nothing.mp3", "FileUtils: missing data file 'nothing.mp3'"},
            {"noise.mp3", "audio: cannot read sound 'noise.mp3'"},
        };
        for (const auto& [file, line] : cases) {
            SCOPED_TRACE(file);
            trace.clear();
            for (int twice = 0; twice < 2; ++twice) {
                unsigned id = mixer.playEffect(file);
                EXPECT_NE(id, 0u);
                EXPECT_EQ(mixer.channelOf(id), -1);
                mixer.playBackgroundMusic(file, true);
                EXPECT_FALSE(mixer.hasMusic());
            }
            // The effect's failure once; the music says no more of an unreadable file.
            std::vector<std::string> logs = trace.logs();
            ASSERT_FALSE(logs.empty());
            EXPECT_EQ(logs[0].rfind(line, 0), 0u) << logs[0];
            EXPECT_EQ(std::count(logs.begin(), logs.end(), logs[0]), 1) << testing::PrintToString(logs);
        }
        EXPECT_GE(mixer.channelOf(mixer.playEffect("beep.wav", true)), 0);
        mixer.playBackgroundMusic("beep.wav", true);
        EXPECT_TRUE(mixer.hasMusic());
    }
    engine::FileUtils::getInstance().setAssetRoot(".");
}
