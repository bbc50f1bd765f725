// SPDX-License-Identifier: Apache-2.0
// The monkey: the same seed sends the same events and a replay of its script leads to the same
// game; its taps find small targets and use several fingers; its keys and switch presses play
// the game and break none of the keys' rules; a broken rule is caught at the event that broke
// it and the written replay script breaks the same way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/app/ScreenLayer.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Simulator.h"
#include "game/ScopedScreen.h"
#include "support/FaultyFileSystem.h"

namespace {

namespace fs = std::filesystem;

// A screen with one small button in a corner; what a press does is up to the test. Its layer
// notes the size of every touch set that begins on it.
std::function<void(engine::Layer*)> g_onPress;
std::set<size_t> g_fingerSets;

class MonkeyTestLayer : public engine::Layer {
public:
    static MonkeyTestLayer* create() {
        auto* l = new MonkeyTestLayer();
        l->init();
        l->autorelease();
        return l;
    }
    bool init() override {
        Layer::init();
        setName("MonkeyTestScreen");
        setTouchEnabled(true);
        auto* button =
            engine::MenuItemImage::create("Number_Button.png", "Number_Button.png", [this](engine::Ref*) {
                engine::log("pressed");
                if (g_onPress) g_onPress(this);
            });
        button->setName("nextButton");
        button->setScale(40 / std::max(1.0f, button->getContentSize().width));
        button->setPosition(980, 40);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(0, 0);
        addChild(menu);
        return true;
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { g_fingerSets.insert(t.size()); }
};

engine::Scene* makeMonkeyScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(MonkeyTestLayer::create());
    return scene;
}

// A screen whose two buttons lie box on box: the keys' highlight reaches both, and a press can
// tap neither alone.
class CoveredButtonsLayer : public game::ScreenLayer {
public:
    bool init() override {
        if (!ScreenLayer::init()) return false;
        auto* menu = engine::Menu::create();
        for (const char* name : {"firstButton", "coveringButton"}) {
            auto* button =
                engine::MenuItemImage::create("Number_Button.png", "Number_Button.png", [](engine::Ref*) {});
            button->setName(name);
            button->setPosition(512, 384);
            menu->addChild(button);
        }
        menu->setPosition(0, 0);
        addChild(menu);
        return true;
    }
};

engine::Scene* makeCoveredScene() {
    return game::sceneWith(game::createScreen<CoveredButtonsLayer>("MonkeyCoveredScreen"));
}

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zb_monkeytest_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        ::setenv("ZB_MONKEY_REPLAY_DIR", m_dir.c_str(), 1);
        g_onPress = nullptr;
    }
    void TearDown() override {
        g_onPress = nullptr;
        ::unsetenv("ZB_MONKEY_REPLAY_DIR");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static headless::Options options(const std::string& start = "") {
        headless::Options o;
        o.seed = 11;
        o.assets = ZB_BUILT_ASSETS;
        o.start = start;
        return o;
    }
    fs::path m_dir;
    zbtest::ScopedScreen m_screen{"MonkeyTestScreen", makeMonkeyScene};
};

TEST_F(MonkeyTest, SameSeedSameEventsAndItsScriptReplaysTheSameGame) {
    std::string script[2];
    nlohmann::json tree[2];
    double time[2] = {};
    for (int run = 0; run < 2; ++run) {
        headless::Simulator sim(options());
        ASSERT_TRUE(sim.startup(nullptr));
        headless::Monkey monkey(sim, 5);
        headless::MonkeyReport report = monkey.run(3000);
        ASSERT_TRUE(report.ok) << report.summary();
        EXPECT_EQ(report.eventsRun, 3000u);
        script[run] = monkey.script();
        tree[run] = sim.dump();
        time[run] = sim.time();
    }
    EXPECT_EQ(script[0], script[1]);
    EXPECT_EQ(std::count(script[0].begin(), script[0].end(), '\n'), 3000);

    // The script alone, in a fresh run with the same options, leads to the same scene.
    headless::Simulator replay(options());
    ASSERT_TRUE(replay.startup(nullptr));
    std::string error;
    ASSERT_TRUE(replay.runScript(script[0], &error)) << error;
    EXPECT_EQ(replay.dump(), tree[0]);
    EXPECT_EQ(replay.time(), time[0]);

    headless::Simulator other(options());
    ASSERT_TRUE(other.startup(nullptr));
    headless::Monkey otherMonkey(other, 6);
    otherMonkey.run(3000);
    EXPECT_NE(otherMonkey.script(), script[0]);
}

// A folder that takes no writes is the device's fault, not the game's: the game logs it and
// plays on, and the monkey's store check finds nothing wrong, with or without an earlier file.
TEST_F(MonkeyTest, AFolderThatTakesNoWritesIsNoFaultOfTheGame) {
    struct Case {
        const char* label;
        int error;
        const char* earlierFile; // "" for none
    };
    const Case cases[] = {{"read-only, empty", EROFS, ""},
                          {"full, with an earlier store", ENOSPC, "{\"DoneValOfPhase1\": 3}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path data = m_dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        if (*c.earlierFile) std::ofstream(data / "UserDefault.json") << c.earlierFile;
        zbtest::FaultyFileSystem faulty;
        engine::ScopedFileSystem layer(faulty);
        faulty.failWrites("UserDefault.json.tmp", c.error);
        headless::Options o = options();
        o.dataDir = data.string();
        headless::Simulator sim(o);
        ASSERT_TRUE(sim.startup(nullptr));
        headless::Monkey monkey(sim, 4);
        headless::MonkeyReport report = monkey.run(3000);
        EXPECT_TRUE(report.ok) << report.summary();
        EXPECT_EQ(report.eventsRun, 3000u);
        EXPECT_TRUE(engine::UserDefault::getInstance().lastFlushFailed());
    }
}

// In its steady stretches the monkey plays Phase 2 as a child who counts: the piles, then the
// right board. A long run stores Phase 2 progress past 2, so it plays three-pile rounds too.
TEST_F(MonkeyTest, ALongRunWinsPhaseTwoRoundsUpToThreePiles) {
    // How soon the progress comes hangs on the whole event stream (the title screen clears it),
    // so the run goes on, in stretches long enough for the growth checks, until Phase 2 progress
    // passes 2. Seeds 1..16 all got there within 90000 events; the bound leaves room for more.
    constexpr uint64_t kStretch = headless::Monkey::kGrowthCheckEvents, kBound = 200000;
    headless::Simulator sim(options());
    ASSERT_TRUE(sim.startup(nullptr));
    headless::Monkey monkey(sim, 10);
    headless::MonkeyReport report;
    for (uint64_t sent = 0; sent < kBound && report.progressMax[DoneValOfPhase2] < 3; sent += kStretch) {
        report = monkey.run(kStretch);
        ASSERT_TRUE(report.ok) << report.summary();
    }
    EXPECT_GE(report.progressMax[DoneValOfPhase2], 3) << report.summary();
}

// With two children the title screen shows the current child's picture: the monkey's taps open
// the picker and pick the other child, with every check holding.
TEST_F(MonkeyTest, TwoChildrenBringThePickerAndItsTapsSwitchChildren) {
    headless::Options o = options();
    o.child = 2;
    headless::Simulator sim(o);
    ASSERT_TRUE(sim.startup(nullptr));
    ASSERT_EQ(game::currentChild(), 2);
    headless::Monkey monkey(sim, 1);
    constexpr uint64_t kStretch = 1000, kBound = 40000;
    for (uint64_t sent = 0; sent < kBound && game::currentChild() == 2; sent += kStretch) {
        headless::MonkeyReport report = monkey.run(kStretch);
        ASSERT_TRUE(report.ok) << report.summary();
    }
    EXPECT_EQ(game::currentChild(), 1) << "the picker's tap switches to the first child";
}

TEST_F(MonkeyTest, TapsFindSmallButtonsAndUseSeveralFingers) {
    headless::Simulator sim(options("MonkeyTestScreen"));
    ASSERT_TRUE(sim.startup(nullptr));
    int presses = 0;
    g_onPress = [&](engine::Layer*) { ++presses; };
    g_fingerSets.clear();
    headless::Monkey monkey(sim, 3);
    for (int chunk = 0; chunk < 40; ++chunk) {
        // A jump to another screen ends the test screen: bring it back for the next stretch.
        if (!sim.findNode("MonkeyTestScreen")) {
            ASSERT_TRUE(sim.start("MonkeyTestScreen"));
        }
        headless::MonkeyReport report = monkey.run(100);
        ASSERT_TRUE(report.ok) << report.summary();
    }
    // A 40-point button in a 1024 x 768 window: random taps alone would hit it about once in
    // 500 events.
    EXPECT_GT(presses, 80);
    EXPECT_TRUE(g_fingerSets.count(2) && g_fingerSets.count(3));
}

using StoreSets = std::vector<std::pair<std::string, std::string>>;
const StoreSets kScanEverySecond = {{"SwitchScanning", "true"}, {"SwitchScanTenths", "10"}};

// Keys over many seeds, with the keyboard alone and with switch scanning at its quickest and
// slowest step: no rule breaks (the highlight on a listed thing a press reaches, a held key's
// repeats tapping nothing, and every rule of a tap run), and the runs hold keys down and, while
// scanning, press the switch.
TEST_F(MonkeyTest, KeyRunsOverManySeedsBreakNoRule) {
    const struct Case {
        const char* label;
        StoreSets sets;
    } cases[] = {{"the keyboard", {}},
                 {"scanning every second", kScanEverySecond},
                 {"scanning every 4 s", {{"SwitchScanning", "true"}, {"SwitchScanTenths", "40"}}}};
    for (const Case& c : cases) {
        headless::Options o = options();
        o.sets = c.sets;
        headless::Simulator sim(o);
        ASSERT_TRUE(sim.startup(nullptr));
        // Each seed's monkey plays on from where the last one left the game. One that starts in
        // a phase may play all its events in a stretch of steady play, where no key is held, so
        // the held keys are counted over the seeds.
        uint64_t keyRepeats = 0;
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.label) + ", seed " + std::to_string(seed));
            headless::Monkey monkey(sim, seed, headless::MonkeyInput::Keys);
            const headless::MonkeyReport report = monkey.run(500);
            ASSERT_TRUE(report.ok) << report.summary();
            keyRepeats += report.keyRepeats;
            EXPECT_EQ(report.switchPresses > 0, !c.sets.empty()) << report.summary();
        }
        EXPECT_GT(keyRepeats, 0u) << c.label;
    }
}

// Played by keys (and by the switch while scanning), with a tap only now and then, the monkey
// finds its way from the title screen into every phase, entering each on a key or the switch.
// It plays on in stretches until it has; seeds 1..8 of each got there within 8,000 events, the
// bound leaves room for more.
TEST_F(MonkeyTest, AKeyRunReachesEveryPhase) {
    constexpr uint64_t kStretch = 1000, kBound = 30000;
    const std::set<std::string> phases = {"Phase_1", "Phase_2", "Phase_3"};
    auto reachedAll = [&](const headless::MonkeyReport& r) {
        return std::includes(r.screensByKey.begin(), r.screensByKey.end(), phases.begin(), phases.end());
    };
    for (const StoreSets& sets : {StoreSets{}, kScanEverySecond}) {
        SCOPED_TRACE(sets.empty() ? "the keyboard" : "scanning");
        headless::Options o = options();
        o.sets = sets;
        headless::Simulator sim(o);
        ASSERT_TRUE(sim.startup(nullptr));
        headless::Monkey monkey(sim, 3, headless::MonkeyInput::Keys);
        headless::MonkeyReport report;
        for (uint64_t sent = 0; sent < kBound && !reachedAll(report); sent += kStretch) {
            report = monkey.run(kStretch);
            ASSERT_TRUE(report.ok) << report.summary();
        }
        EXPECT_TRUE(reachedAll(report)) << report.summary();
    }
}

TEST_F(MonkeyTest, ABrokenRuleStopsTheRunAndItsReplayBreaksTheSameWay) {
    struct Case {
        const char* what;
        std::function<void(engine::Layer*)> press;
        const char* failure;
        const char* screen = "MonkeyTestScreen";
        headless::MonkeyInput input = headless::MonkeyInput::Taps;
        const char* header = "# Monkey seed 9: ";
    } cases[] = {
        {"progress out of range",
         [](engine::Layer*) {
             game::childStore().setIntegerForKey(DoneValOfPhase2, 10);
             game::childStore().flush();
         },
         "DoneValOfPhase2 is 10"},
        {"nodes pile up",
         [](engine::Layer* layer) {
             for (int i = 0; i < 500; ++i)
                 layer->addChild(engine::Sprite::create("Number_Button.png"));
         },
         "nodes (cap"},
        {"a highlight a press cannot tap", nullptr, "which other listed things cover whole",
         "MonkeyCoveredScreen", headless::MonkeyInput::Keys, "# Monkey seed 9 (keys): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_onPress = c.press;
        // Registered only while its case runs: the monkey's jumps go to every registered screen.
        std::optional<zbtest::ScopedScreen> covered;
        if (std::string(c.screen) == "MonkeyCoveredScreen") covered.emplace(c.screen, makeCoveredScene);
        std::string replay;
        {
            headless::Simulator sim(options(c.screen));
            ASSERT_TRUE(sim.startup(nullptr));
            headless::Monkey monkey(sim, 9, c.input);
            headless::MonkeyReport report = monkey.run(20000);
            ASSERT_FALSE(report.ok);
            EXPECT_NE(report.failure.find(c.failure), std::string::npos) << report.failure;
            EXPECT_LT(report.eventsRun, 20000u);
            ASSERT_FALSE(report.replayFile.empty());
            std::ifstream in(report.replayFile);
            replay.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            EXPECT_EQ(replay.rfind(c.header, 0), 0u) << replay.substr(0, 200);
        }
        // The written script, run from the same start, fails at its final check.
        headless::Simulator sim(options(c.screen));
        ASSERT_TRUE(sim.startup(nullptr));
        std::string error;
        EXPECT_FALSE(sim.runScript(replay, &error));
        EXPECT_NE(error.find("check: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.failure), std::string::npos) << error;
    }
}

// The words of a POSIX shell line: blanks apart, single quotes keep what they hold.
std::vector<std::string> shellSplit(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The lines of a trace file from line `from` on.
std::vector<std::string> traceLines(const fs::path& file, size_t from = 0) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
    return lines;
}

// Runs the monkey from `o` and checks its replay: the header names `wanted` (options of the
// run and its first line's words), and its command line, read by the shared option table,
// plays its lines back to the very trace of the monkey's run.
void expectTheReplayLineReplaysTheRun(headless::Options o, headless::MonkeyInput input,
                                      const std::vector<std::string>& wanted, const fs::path& dir) {
    o.traceFile = (dir / "played.jsonl").string();
    headless::Simulator sim(o);
    ASSERT_TRUE(sim.startup(nullptr));
    std::string error;
    // Each command's lines reach the file before the next runs: what start-up wrote is there.
    ASSERT_TRUE(sim.runLine("wait 0", &error)) << error;
    const size_t before = traceLines(o.traceFile).size();
    headless::Monkey monkey(sim, 9, input);
    ASSERT_TRUE(monkey.run(1500).ok);
    ASSERT_TRUE(sim.runLine("wait 0", &error)) << error;
    const std::vector<std::string> played = traceLines(o.traceFile, before);
    const std::string replay = monkey.replayScript("a replay under other options");

    const std::string marker = "# Replay: ";
    const size_t at = replay.find(marker);
    ASSERT_NE(at, std::string::npos) << replay.substr(0, 400);
    const std::string line = replay.substr(at + marker.size(), replay.find('\n', at) - at - marker.size());
    const std::string header = replay.substr(0, at) + line;
    for (const std::string& option : wanted)
        EXPECT_NE(header.find(option), std::string::npos) << option << " in: " << header;
    EXPECT_EQ(line.find("--data-dir"), std::string::npos) << line;

    std::vector<std::string> words = shellSplit(line);
    ASSERT_GE(words.size(), 2u);
    ASSERT_EQ(words.back(), "THIS_FILE");
    words.back() = (dir / "replay.sim").string();
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    headless::CommandLine cl;
    ASSERT_TRUE(headless::parseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, &error)) << error;
    cl.options.traceFile = (dir / "replayed.jsonl").string();

    headless::Simulator again(cl.options);
    ASSERT_TRUE(again.startup(&error)) << error;
    ASSERT_TRUE(again.runLine("wait 0", &error)) << error;
    const size_t replayedFrom = traceLines(cl.options.traceFile).size();
    ASSERT_TRUE(again.runScript(replay, &error)) << error;
    const std::vector<std::string> replayed = traceLines(cl.options.traceFile, replayedFrom);
    ASSERT_GT(played.size(), 1000u);
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(replayed[i], played[i]) << "line " << i;
}

// A replay written under options other than the defaults (another seed, a tall window kept in
// shape, French, another date, a start screen and a stored progress) names them all in its
// header, and its header's command line plays its lines back to the very trace of the run.
TEST_F(MonkeyTest, ItsReplayLineReplaysTheRunUnderTheRunsOptions) {
    headless::Options o = options("Level_screen");
    o.seed = 7;
    o.windowWidth = 1136;
    o.windowHeight = 640;
    o.keepShape = true;
    o.lang = "fr";
    o.date = 20270315;
    o.sets = {{isFirst_Install, "1"}, {DoneValOfPhase2, "4"}};
    expectTheReplayLineReplaysTheRun(o, headless::MonkeyInput::Taps,
                                     {"# Monkey seed 9: ", "--seed 7", "--window 1136x640",
                                      "--fit keep-shape", "--lang fr", "--date 2027-03-15",
                                      "--start Level_screen", "--set DoneValOfPhase2=4", "--assets "},
                                     m_dir);
}

// A run of keys, held keys and switch presses while scanning replays to its very trace too:
// the scanning setting comes back through the header's --set lines, so the scan steps on the
// same frames.
TEST_F(MonkeyTest, AKeyAndSwitchRunsReplayLineReplaysItsTrace) {
    headless::Options o = options();
    o.sets = kScanEverySecond;
    expectTheReplayLineReplaysTheRun(
        o, headless::MonkeyInput::Keys,
        {"# Monkey seed 9 (keys): ", "--set SwitchScanning=true", "--set SwitchScanTenths=10"}, m_dir);
}

} // namespace
