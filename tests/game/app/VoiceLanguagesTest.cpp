// The game speaks the child's language: a Phase 1 round in each language counts the pins in that
// language's number words and speaks no English line, and a language picked in the popup speaks
// from the next line on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/headless/Simulator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A first Phase 1 round: the throw, every pin counted, the right number, the praise.
const char* kRound =
    "wait 3.5\n"
    "tap 900 420\n"
    "wait 4.5\n"
    "tapnode dogPins[0]\nwait 0.3\ntapnode dogPins[1]\nwait 0.3\ntapnode dogPins[2]\nwait 0.3\n"
    "tapnode boyPins[0]\nwait 0.3\ntapnode boyPins[1]\nwait 0.3\ntapnode boyPins[2]\n"
    "wait 1.5\n"
    "tapnode rightNumber\n"
    "wait 3.5\n";

TEST(VoiceLanguages, APhaseOneRoundCountsInTheChosenLanguageOnly) {
    struct Case {
        int id;
        const char* code;
    };
    const Case cases[] = {{0, "zh"}, {1, "fr"}, {2, "de"}, {3, "es"}, {4, "ru"}, {5, "ko"},
                          {6, "ja"}, {7, "nl"}, {8, "ar"}, {9, "hi"}, {10, "en"}};
    const fs::path assets = ZB_BUILT_ASSETS;
    if (!fs::exists(assets / "VoiceLines.json")) GTEST_SKIP() << "assets not built";
    const std::regex number("[1-6]\\.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        headless::Options o;
        o.assets = assets.string();
        o.start = "Phase_1";
        o.sets = {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", std::to_string(c.id)}};
        headless::Simulator sim(o);
        sim.startup();
        std::string error;
        ASSERT_TRUE(sim.runScript(kRound, &error)) << error;

        std::vector<std::string> numbers, voices;
        for (const json& e : sim.events("sfx.play")) {
            const std::string file = e["file"];
            const std::string lang = e["lang"];
            if (lang.empty()) continue; // an effect, shared by every language
            voices.push_back(file);
            EXPECT_EQ(lang, c.code) << file << " played in another language";
            if (std::regex_match(file, number)) numbers.push_back(file);
        }
        EXPECT_GE(numbers.size(), 2u) << "the counted pins and the total are spoken";
        EXPECT_GE(voices.size(), numbers.size() + 2) << "the instruction and the praise are spoken too";
        // The words heard are the language's own, not a copy of the English file.
        for (const std::string& file : numbers) {
            if (std::string(c.code) == "en") continue;
            ASSERT_TRUE(fs::exists(assets / c.code / file)) << file;
            EXPECT_NE(bytes(assets / c.code / file), bytes(assets / file)) << file;
        }
    }
}

TEST(VoiceLanguages, ALanguagePickedInThePopupSpeaksFromTheNextLine) {
    if (!fs::exists(fs::path(ZB_BUILT_ASSETS) / "VoiceLines.json")) GTEST_SKIP() << "assets not built";
    headless::Options o;
    o.assets = ZB_BUILT_ASSETS;
    o.start = "Main_screen";
    headless::Simulator sim(o);
    sim.startup();
    sim.wait(3.4);
    auto titleVoices = [&] {
        std::vector<std::string> langs;
        for (const json& e : sim.events("sfx.play"))
            if (e["file"] == "ZUMBALO .mp3") langs.push_back(e["lang"]);
        return langs;
    };
    EXPECT_EQ(titleVoices(), std::vector<std::string>{"en"});
    ASSERT_TRUE(sim.tapNode("languageButton"));
    ASSERT_TRUE(sim.tapNode("languageButtons[6]"));
    sim.wait(1.0);
    EXPECT_EQ(titleVoices(), (std::vector<std::string>{"en", "ja"}));
}

} // namespace
