// SPDX-License-Identifier: Apache-2.0
// What the game tells its host and writes to the device, over a long session through every
// screen, as two children, and then a monkey: only the documented host calls with the
// documented arguments, and no file but the device's store, each child's store and the share
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game/app/Children.h"
#include "game/app/LearningRecord.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "game/SimStart.h"

namespace {

using nlohmann::json;

// The calls of docs/host-guide.md: role and method, and the arguments each may carry.
const std::map<std::pair<std::string, std::string>, std::set<std::string>>& documentedCalls() {
    static const std::map<std::pair<std::string, std::string>, std::set<std::string>> calls = [] {
        std::map<std::pair<std::string, std::string>, std::set<std::string>> c;
        for (const char* m : {"showMore", "hideMore", "mainScreenTrue", "mainScreenFalse", "getInstance"})
            c[{"activity", m}] = {""};
        for (int i = 0; i <= 10; ++i)
            c[{"activity", "call_multilang"}].insert(std::to_string(i));
        c[{"activityBase", "showInterstitialAd"}] = {""};
        c[{"jniHelper", "SaveImageAndroidJNI"}] = {"Image_Save.png"};
        c[{"analytics", "setTrackerWithTrackingId"}] = {ZB_ANALYTICS_ID};
        c[{"analytics", "sendScreen"}] = {"Zumbalo_Main_screen", "Zumbalo_Level_screen", "Zumbalo_Phase_1",
                                          "Zumbalo_Phase_2", "Zumbalo_Phase_3"};
        return c;
    }();
    return calls;
}

// The keys of docs/store.md: the game's own and the learning record's.
std::set<std::string> documentedKeys() {
    std::set<std::string> keys = {"isFirst_Install", "DoneValOfPhase1",      "DoneValOfPhase2",
                                  "DoneValOfPhase3", "IsLocalAppLanguage",   "MyMultiLanguageID",
                                  "sound_UI",        "isAdColonyAdAvailable"};
    for (int phase = 1; phase <= 3; ++phase)
        for (const char* value : game::LearningRecord::kValues)
            keys.insert(game::LearningRecord::key(phase, value));
    keys.insert({"HelpCountWithMe", "HelpEasierRounds", "ChildCurrent"});
    for (int slot = 1; slot <= game::kChildPictures; ++slot)
        keys.insert("ChildPicture" + std::to_string(slot));
    return keys;
}

// A child's way through every screen, with a grown-up's share and look into the corner (both
// past the parental gate, whose question the rand lines fix at 0, 1, 2, 3): each phase from
// the level screen, Phase 2 into Phase 3 by the arrow, back out to the title, a language
// change, host callbacks; then a second child plays a round.
constexpr const char* kSession = R"(wait 4
tapnode settingsButton
wait 1
rand 0 0 0 0
tapnode shareButton
tapnode keys[0]
tapnode keys[1]
tapnode keys[2]
tapnode keys[3]
wait 2
tapnode playButton
wait 3
tapnode level1Button
wait 18
tap 512 300
wait 3
back
wait 3
tapnode level2Button
wait 8
tapnode nextButton
wait 14
tapnode levelButton
wait 3
back
wait 3
back
host ScaleMyView 50
host saveShareCallback
host isAdColonyAdAvailable
host AdColonyVideoShown
tapnode languageButton
wait 1
tapnode languageButtons[3]
wait 4
tapnode settingsButton
wait 1.1
rand 0 0 0 0
tapnode lockButton
tapnode keys[0]
tapnode keys[1]
tapnode keys[2]
tapnode keys[3]
tapnode rows[0].resetButton
wait 1
tapnode rows[0].confirmButton
tapnode closeButton
child 2
wait 4
tapnode playButton
wait 3
tapnode level1Button
wait 18
tap 512 300
wait 3
back
wait 3
child 1
wait 2
monkey 3000 7
)";

TEST(Privacy, TheHostHearsOnlyTheDocumentedCallsAndOnlyTwoFilesAreWritten) {
    zbtest::TempDir data, out;
    // The whole trace goes to a file: the monkey drops the events it has read from memory.
    std::string traceFile = (out.path() / "trace.jsonl").string();
    {
        headless::Simulator sim(headless::Options{.dataDir = data.path().string(), .traceFile = traceFile});
        ASSERT_TRUE(zbtest::started(sim));
        std::string error;
        ASSERT_TRUE(sim.runScript(kSession, &error)) << error;
    }
    std::vector<json> trace;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);)
        trace.push_back(json::parse(line));
    std::set<std::string> screens;
    std::set<std::pair<std::string, std::string>> seen;
    for (const json& e : trace) {
        if (e["ev"] == "scene") screens.insert(e["name"]);
        if (e["ev"] != "host") continue;
        std::pair<std::string, std::string> call{e["role"], e["method"]};
        auto it = documentedCalls().find(call);
        ASSERT_NE(it, documentedCalls().end())
            << "undocumented host call " << call.first << "." << call.second;
        std::string arg = e.contains("arg") ? e["arg"].get<std::string>() : "";
        EXPECT_TRUE(it->second.count(arg)) << call.second << " with " << arg;
        seen.insert(call);
    }
    EXPECT_EQ(seen.size(), documentedCalls().size()) << "the session should reach every documented call";
    std::set<std::string> expectedScreens = {"SplashActivity", "Main_screen", "Level_screen",
                                             "Phase_1",        "Phase_2",     "Phase_3"};
    EXPECT_EQ(screens, expectedScreens);
    std::set<std::string> allowed = {"UserDefault.json", "Image_Save.png"};
    for (int slot = 1; slot <= game::kChildPictures; ++slot)
        allowed.insert(game::childFolder(slot) + "/UserDefault.json");
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
        if (entry.is_directory()) continue;
        std::string name = entry.path().lexically_relative(data.path()).string();
        EXPECT_TRUE(allowed.count(name)) << "unexpected file " << name;
        files.insert(name);
    }
    EXPECT_TRUE(files.count("children/2/UserDefault.json")) << "the second child's round should be kept";
    std::set<std::string> keys;
    for (const json& e : trace)
        if (e["ev"] == "store.set") keys.insert(e["key"].get<std::string>());
    for (const std::string& key : keys)
        EXPECT_TRUE(documentedKeys().count(key)) << "undocumented store key " << key;
    EXPECT_TRUE(keys.count(game::LearningRecord::key(1, "Rounds"))) << "the session should record a round";
}

} // namespace
