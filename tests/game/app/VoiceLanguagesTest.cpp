// SPDX-License-Identifier: Apache-2.0
// The game speaks the child's language: the scenario of every screen, played in each language,
// speaks that language's lines and number words only, and a language picked in the popup speaks
// from the next line on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays scenario scripts through the headless simulator and checks the language tag on the voices
// they trigger. Each entry of kScenarios ties a script to its start screen and to a pattern for
// its number files; the first two tests run every script, with the language set by a stored choice
// or by the device code. The last test changes the language in the popup while the title screen is
// running. This helper reads a whole file, either to load a script or to compare a recording with
// the English one. The tests skip when the built assets hold no VoiceLines.json.
std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scenario scripts of every screen, each with the screen it starts on.
struct Scenario {
    const char* file;
    // Empty means the ordinary launch, beginning at the splash.
    const char* start;
    // A regular expression matched against the whole file name; empty turns the number checks off
    // for that screen.
    const char* numbers; // the number voices this screen speaks
};
const Scenario kScenarios[] = {
    {"title_screen.sim", "", ""},
    {"level_screen.sim", "Level_screen", ""},
    {"phase1_round.sim", "Phase_1", "[1-6]\\.mp3"},
    {"phase2_round.sim", "Phase_2", "sound_[0-9]+\\.mp3"},
    {"phase3_round.sim", "Phase_3", "sound_[0-9]+\\.mp3"},
};

TEST(VoiceLanguages, EveryScreenSpeaksTheChosenLanguageOnlyWithItsOwnNumberWords) {
    struct Case {
        int id;
        const char* code;
    };
    // The index is what the store holds and the code is what sound events carry. The code also
    // names the folder of a language's recordings, except for English, whose files lie directly in
    // the asset folder.
    const Case cases[] = {{0, "zh"}, {1, "fr"}, {2, "de"}, {3, "es"}, {4, "ru"}, {5, "ko"},
                          {6, "ja"}, {7, "nl"}, {8, "ar"}, {9, "hi"}, {10, "en"}};
    const fs::path assets = ZB_BUILT_ASSETS;
    if (!fs::exists(assets / "VoiceLines.json")) GTEST_SKIP() << "assets not built";
    const fs::path scenarios = fs::path(ZB_TEST_FIXTURES) / ".." / "scenarios";
    for (const Case& c : cases) {
        for (const Scenario& scenario : kScenarios) {
            SCOPED_TRACE(std::string(c.code) + " " + scenario.file);
            headless::Options o;
            o.assets = assets.string();
            o.start = scenario.start;
            // The flag makes the stored index win over the device language, so both keys are set.
            o.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", std::to_string(c.id)}};
            headless::Simulator sim(o);
            ASSERT_TRUE(zbtest::started(sim));
            std::string error;
            ASSERT_TRUE(sim.runScript(bytes(scenarios / scenario.file), &error)) << error;

            std::vector<std::string> numbers;
            const std::regex number(scenario.numbers);
            for (const json& e : sim.events("sfx.play")) {
                const std::string file = e["file"];
                const std::string lang = e["lang"];
                if (lang.empty()) continue; // an effect, shared by every language
                EXPECT_EQ(lang, c.code) << file << " played in another language";
                // For example, "sound_12.mp3" counts as a number on Phase 2, while a spoken line
                // with another name is checked for its language only.
                if (*scenario.numbers && std::regex_match(file, number)) numbers.push_back(file);
            }
            for (const json& e : sim.events("log")) {
                // The search finds the prefix only at position 0, so this fails on a log line that
                // starts with "voices:" and lets the word pass elsewhere in a line.
                EXPECT_EQ(e["text"].get<std::string>().rfind("voices:", 0), std::string::npos) << e["text"];
            }
            if (*scenario.numbers) {
                // Without this, the comparison of recordings below would pass on an empty list.
                EXPECT_GE(numbers.size(), 2u) << "numbers are spoken";
            }
            // The words heard are the language's own, not a copy of the English file.
            for (const std::string& file : numbers) {
                // The English recording would be compared with itself.
                if (std::string(c.code) == "en") continue;
                // Must come before the comparison: a missing file reads as empty bytes, which
                // differ from the English ones and would pass.
                ASSERT_TRUE(fs::exists(assets / c.code / file)) << file;
                EXPECT_NE(bytes(assets / c.code / file), bytes(assets / file)) << file;
            }
        }
    }
}

TEST(VoiceLanguages, EveryStartScreenSpeaksTheDeviceLanguageUnlessAChoiceIsStored) {
    struct Case {
        const char* device;
        const char* storedId; // empty: no stored choice
        const char* heard;
        const char* heardId; // what the host is told
    };
    // The three ways to a language: a device code in the table, a stored 3 that beats the device's
    // "ja", and a code outside the table that ends as English, index 10.
    const Case cases[] = {{"fr", "", "fr", "1"}, {"ja", "3", "es", "3"}, {"pt", "", "en", "10"}};
    const fs::path assets = ZB_BUILT_ASSETS;
    if (!fs::exists(assets / "VoiceLines.json")) GTEST_SKIP() << "assets not built";
    const fs::path scenarios = fs::path(ZB_TEST_FIXTURES) / ".." / "scenarios";
    for (const Case& c : cases) {
        for (const Scenario& scenario : kScenarios) {
            SCOPED_TRACE(std::string(c.device) + " " + c.storedId + " " + scenario.file);
            headless::Options o;
            o.assets = assets.string();
            o.start = scenario.start;
            o.lang = c.device;
            // With nothing stored the flag stays unset as well, which leaves the decision to the
            // device code.
            if (*c.storedId) o.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", c.storedId}};
            headless::Simulator sim(o);
            ASSERT_TRUE(zbtest::started(sim));
            std::string error;
            ASSERT_TRUE(sim.runScript(bytes(scenarios / scenario.file), &error)) << error;
            size_t voices = 0;
            for (const json& e : sim.events("sfx.play")) {
                // An empty tag marks an effect shared by every language, so it is not counted as a
                // voice.
                if (e["lang"] == "") continue;
                ++voices;
                EXPECT_EQ(e["lang"], c.heard) << e["file"];
            }
            // The level screen says nothing; every other screen speaks.
            if (std::string(scenario.start) != "Level_screen") {
                // Keeps the language check above from passing merely because nothing was spoken.
                EXPECT_GT(voices, 0u);
            }
            for (const json& e : sim.events("host")) {
                if (e["method"] == "call_multilang") {
                    // The host gets the index as text, hence "10" and not the number.
                    EXPECT_EQ(e["arg"], c.heardId);
                }
            }
        }
    }
}

TEST(VoiceLanguages, ALanguagePickedInThePopupSpeaksFromTheNextLine) {
    if (!fs::exists(fs::path(ZB_BUILT_ASSETS) / "VoiceLines.json")) GTEST_SKIP() << "assets not built";
    headless::Options o;
    o.assets = ZB_BUILT_ASSETS;
    o.start = "Main_screen";
    headless::Simulator sim(o);
    ASSERT_TRUE(zbtest::started(sim));
    sim.wait(3.4);
    // Reads the whole trace on each call, so the second list holds the first line as well as the
    // new one.
    auto titleVoices = [&] {
        std::vector<std::string> langs;
        // The space before the dot is part of the file name and must match exactly.
        for (const json& e : sim.events("sfx.play"))
            if (e["file"] == "ZUMBALO .mp3") langs.push_back(e["lang"]);
        return langs;
    };
    EXPECT_EQ(titleVoices(), std::vector<std::string>{"en"});
    ASSERT_TRUE(sim.tapNode("languageButton"));
    // Button 6 stands for index 6, which is "ja" in the table of the first test.
    ASSERT_TRUE(sim.tapNode("languageButtons[6]"));
    sim.wait(1.0);
    // The title line is heard again after the pick without another tap, now in Japanese; the
    // earlier "en" entry stays in front of it.
    EXPECT_EQ(titleVoices(), (std::vector<std::string>{"en", "ja"}));
}

} // namespace
