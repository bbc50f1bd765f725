// SPDX-License-Identifier: Apache-2.0
// Voice lines in the current language: which file plays, what the trace says, and the English
// line (logged once) where a language lacks one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../ServiceTestSupport.h"
#include "audio/AudioEngine.h"
#include "audio/VoiceLanguage.h"
#include "engine/base/FileUtils.h"

namespace {

namespace fs = std::filesystem;

/// Remembers the data file of every effect the game engine handed it.
class PathRecorder : public audio::RecordingAudio {
public:
    explicit PathRecorder(std::vector<std::string>* paths) : m_paths(paths) {}
    unsigned playEffect(const std::string& file, bool loop) override {
        m_paths->push_back(file);
        return RecordingAudio::playEffect(file, loop);
    }

private:
    std::vector<std::string>* m_paths;
};

/// A data folder with two voice lines ("1.mp3" in English and French, "Hello.mp3" in English
/// only) and one effect; the current language is whatever `lang` holds.
class VoiceLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"1.mp3", "Hello.mp3", "Other button.mp3", "fr/1.mp3", "de/1.mp3"}) {
            fs::create_directories((m_assets.path() / name).parent_path());
            zbtest::writeFile(m_assets.file(name), "sound");
        }
        zbtest::writeFile(m_assets.file("VoiceLines.json"), R"(["1.mp3", "Hello.mp3"])");
        m_oldRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(m_assets.path().string());
        audio::VoiceLanguage::instance().setLanguageSource([this] { return lang; });
        audio::setEngine(std::make_unique<PathRecorder>(&m_played));
    }
    void TearDown() override {
        audio::setEngine(nullptr);
        audio::VoiceLanguage::instance().setLanguageSource({});
        engine::FileUtils::getInstance().setAssetRoot(m_oldRoot);
    }

    std::string lang = "en";
    zbtest::TempDir m_assets;
    std::string m_oldRoot;
    std::vector<std::string> m_played;
};

TEST_F(VoiceLanguageTest, EachNameResolvesToItsLanguagesFileOrTheSharedOne) {
    struct Case {
        const char* lang;
        const char* name;
        const char* path;
        const char* played; // language of the file that plays
    };
    const Case cases[] = {
        {"en", "1.mp3", "1.mp3", "en"},
        {"", "1.mp3", "1.mp3", "en"}, // no language set: English
        {"fr", "1.mp3", "fr/1.mp3", "fr"},
        {"de", "1.mp3", "de/1.mp3", "de"},
        {"fr", "Hello.mp3", "Hello.mp3", "en"},             // French lacks it
        {"ja", "1.mp3", "1.mp3", "en"},                     // no Japanese folder at all
        {"fr", "Other button.mp3", "Other button.mp3", ""}, // effects are shared
        {"en", "Other button.mp3", "Other button.mp3", ""},
        {"fr", "Missing.mp3", "Missing.mp3", ""}, // not a voice line: the backend's affair
    };
    zbtest::TraceRecorder trace;
    for (const Case& c : cases) {
        lang = c.lang;
        audio::SoundSource source = audio::VoiceLanguage::instance().resolve(c.name);
        EXPECT_EQ(source.path, c.path) << c.lang << " " << c.name;
        EXPECT_EQ(source.lang, c.played) << c.lang << " " << c.name;
    }
}

TEST_F(VoiceLanguageTest, AMissingLinePlaysEnglishAndIsLoggedOncePerLanguage) {
    zbtest::TraceRecorder trace;
    lang = "fr";
    audio::engine().playEffect("Hello.mp3");
    audio::engine().playEffect("Hello.mp3");
    audio::engine().playEffect("1.mp3");
    lang = "de";
    audio::engine().playEffect("Hello.mp3");

    EXPECT_EQ(m_played, (std::vector<std::string>{"Hello.mp3", "Hello.mp3", "fr/1.mp3", "Hello.mp3"}));
    std::vector<std::string> expectedLogs = {
        "voices: no 'Hello.mp3' in the fr voices; the English line plays",
        "voices: no 'Hello.mp3' in the de voices; the English line plays",
    };
    EXPECT_EQ(trace.logs(), expectedLogs);
    // The trace keeps the caller's name and tells which language's file played.
    std::vector<std::pair<std::string, std::string>> heard;
    for (const auto& e : trace.events())
        if (e["ev"] == "sfx.play") heard.emplace_back(e["fields"]["file"], e["fields"]["lang"]);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Hello.mp3", "en"}, {"Hello.mp3", "en"}, {"1.mp3", "fr"}, {"Hello.mp3", "en"}};
    EXPECT_EQ(heard, expected);
}

TEST_F(VoiceLanguageTest, ANewLanguageTakesEffectOnTheNextLine) {
    audio::engine().playEffect("1.mp3");
    lang = "fr";
    audio::engine().playEffect("1.mp3");
    lang = "en";
    audio::engine().playEffect("1.mp3");
    EXPECT_EQ(m_played, (std::vector<std::string>{"1.mp3", "fr/1.mp3", "1.mp3"}));
}

TEST_F(VoiceLanguageTest, AMissingOrBrokenListPlaysEverySoundAsNamed) {
    lang = "fr";
    for (const char* list : {"", "{\"1.mp3\": true}", "[\"1.mp3\""}) {
        SCOPED_TRACE(list);
        zbtest::TempDir assets;
        fs::create_directories(assets.path() / "fr");
        zbtest::writeFile(assets.file("1.mp3"), "sound");
        zbtest::writeFile(assets.file("fr/1.mp3"), "son");
        if (*list) zbtest::writeFile(assets.file("VoiceLines.json"), list);
        engine::FileUtils::getInstance().setAssetRoot(assets.path().string());
        zbtest::TraceRecorder trace;
        audio::SoundSource source = audio::VoiceLanguage::instance().resolve("1.mp3");
        EXPECT_EQ(source.path, "1.mp3");
        EXPECT_EQ(source.lang, "");
        std::vector<std::string> expected;
        if (*list)
            expected.push_back(
                "voices: 'VoiceLines.json' is not a list of file names; every sound plays as named");
        EXPECT_EQ(trace.logs(), expected);
    }
}

} // namespace
