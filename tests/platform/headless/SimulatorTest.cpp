// SPDX-License-Identifier: Apache-2.0
// The headless simulator on a small test screen: same seed and script give the same trace,
// taps reach menus and layers through the window, dumps carry the node fields, and the
// zumbalo-sim binary exits with the status its command line and script deserve.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "platform/headless/Simulator.h"
#include "game/ScopedScreen.h"

namespace {

namespace fs = std::filesystem;

// A screen with a menu button at (200, 200), a spinning sprite, a label, and a layer that logs
// every touch, the back key and a random draw every half second.
class SimTestLayer : public engine::Layer {
public:
    // Hands the layer to autorelease(), so callers add it to a parent and do not delete it.
    static SimTestLayer* create() {
        auto* l = new SimTestLayer();
        l->init();
        l->autorelease();
        return l;
    }
    // Builds the layout whose names and positions the tests below rely on. Moving the button or
    // changing its size also changes the expected taps, box and pixels.
    bool init() override {
        // The base class is set up first, as everything after it works on a ready layer.
        Layer::init();
        setName("SimTestLayer");
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        auto* button = engine::MenuItemImage::create("button.png", "button.png",
                                                     [](engine::Ref*) { engine::log("button pressed"); });
        button->setName("button");
        auto* menu = engine::Menu::create(button);
        menu->setName("menu");
        // With the menu at the origin, the button's position inside it is also its position on the
        // screen.
        menu->setPosition(0, 0);
        button->setPosition(200, 200);
        addChild(menu);
        auto* spinner = engine::Sprite::create("button.png");
        spinner->setName("spinner");
        spinner->setPosition(800, 600);
        // A quarter turn a second without end, which gives the dump test an angle that depends
        // only on the frames run.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        addChild(spinner, 2);
        auto* label = engine::Label::createWithSystemFont("five", "DejaVuSans.ttf", 30);
        label->setName("button"); // same name deeper in another branch: lookup takes the first
        spinner->addChild(label);
        // Puts the random stream into the trace. Without these draws two seeds could give equal
        // traces, and the effect of "rand" could not be seen.
        schedule([](float) { engine::log("draw %u", engine::random()); }, 0.5f, "draw");
        return true;
    }
    // The touch callbacks write the lines that hasLog() looks for, such as "began 100.0 150.0".
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { logTouch("began", t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { logTouch("ended", t); }
    void onBackKey() override { engine::log("back key"); }

private:
    // Logs the first touch only, so the list must not be empty. One decimal is enough to compare
    // positions as text.
    static void logTouch(const char* phase, const std::vector<engine::Touch*>& t) {
        engine::log("%s %.1f %.1f", phase, t[0]->getLocation().x, t[0]->getLocation().y);
    }
};

// Makes a new scene on each call, so simulators started one after another do not share nodes.
engine::Scene* makeTestScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(SimTestLayer::create());
    return scene;
}

// Gives each test its own asset folder with one picture and the test screen under a name the
// simulator can start.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's files.
        m_root = fs::temp_directory_path() / ("zb_simtest_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "assets");
        // 64 x 32 pixels of 4 bytes, all set to 200: a light grey that the screenshot test can
        // tell from the background.
        std::vector<unsigned char> pixels(64 * 32 * 4, 200);
        ASSERT_TRUE(
            engine::RenderTexture::writePng((m_root / "assets" / "button.png").string(), 64, 32, pixels));
    }
    void TearDown() override {
        // Passing an error code keeps remove_all() from throwing, so a failed clean-up does not
        // fail the test.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // The common start options. Tests change single fields of the copy they get.
    headless::Options options(uint32_t seed = 1) const {
        headless::Options o;
        o.seed = seed;
        // Half the design size: taps must go through the window-to-design conversion.
        o.windowWidth = 512;
        o.windowHeight = 384;
        o.assets = (m_root / "assets").string();
        // Must be the name m_screen is given below, or start-up finds no such screen.
        o.start = "SimTestScreen";
        return o;
    }
    // The trace as text, so that whole runs can be compared with one check.
    static std::vector<std::string> lines(const headless::Simulator& sim) {
        std::vector<std::string> out;
        for (const auto& e : sim.trace())
            out.push_back(shell::TraceWriter::formatLine(e));
        return out;
    }
    static std::vector<std::string> logs(const headless::Simulator& sim) {
        std::vector<std::string> out;
        for (const auto& e : sim.events("log"))
            out.push_back(e["text"]);
        return out;
    }
    // Matches a whole log text, not a part of one: "began 100.0" would not be found.
    static bool hasLog(const headless::Simulator& sim, const std::string& text) {
        auto l = logs(sim);
        return std::find(l.begin(), l.end(), text) != l.end();
    }
    fs::path m_root;
    zbtest::ScopedScreen m_screen{"SimTestScreen", makeTestScene};
};

// Mixes waiting, touches, injected values, the back key, a host call and a dump, so the comparison
// covers many kinds of event. The first wait of 1.2 seconds lets seeded draws happen before "rand"
// takes over.
const char* kScript = "wait 1.2\n"
                      "tap 100 150\n"
                      "rand 5 6\n"
                      "wait 1\n"
                      "tapnode button\n"
                      "back\n"
                      "host ScaleMyView 7\n"
                      "dump\n";

// Runs the script three times, twice with seed 7 and once with seed 8, each in a new simulator.
TEST_F(SimulatorTest, SameSeedAndScriptGiveTheSameTrace) {
    std::vector<std::string> first, second, otherSeed;
    for (auto [seed, out] : {std::pair{7u, &first}, std::pair{7u, &second}, std::pair{8u, &otherSeed}}) {
        headless::Simulator sim(options(seed));
        std::string error;
        ASSERT_TRUE(sim.startup(&error)) << error;
        ASSERT_TRUE(sim.runScript(kScript, &error)) << error;
        *out = lines(sim);
    }
    // Two empty traces would also be equal, so this makes sure there was something to compare.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
    // The draws before the "rand" line depend on the seed, so another seed must show in the trace.
    EXPECT_NE(first, otherSeed);
}

TEST_F(SimulatorTest, InputReachesTheGameAtTheRightFrames) {
    headless::Simulator sim(options());
    std::string error;
    ASSERT_TRUE(sim.startup(&error)) << error;
    ASSERT_EQ(sim.events("scene").back()["name"], "SimTestLayer");
    // Start-up shows the first scene without moving the game's clock.
    EXPECT_DOUBLE_EQ(sim.time(), 0.0);

    // The tap is given in design coordinates though the window is half that size, and the log
    // below must show the same numbers again.
    ASSERT_TRUE(sim.runScript("wait 0.5\ntap 100 150\nrand 5 6\nwait 1\n", &error)) << error;
    // 30 frames, then two for the tap, then 60.
    EXPECT_NEAR(sim.time(), 92.0 / 60, 1e-4);
    std::vector<std::string> l = logs(sim);
    ASSERT_GE(l.size(), 5u);
    EXPECT_TRUE(hasLog(sim, "began 100.0 150.0"));
    EXPECT_TRUE(hasLog(sim, "ended 100.0 150.0"));
    // The draws after the rand line are the injected values, then the seeded stream goes on.
    auto began = std::find(l.begin(), l.end(), "began 100.0 150.0");
    // The search starts at the touch, so an earlier draw cannot match. The half-second draws near
    // 1.0 and 1.5 seconds take the 5 and the 6.
    auto five = std::find(began, l.end(), "draw 5");
    ASSERT_NE(five, l.end());
    // Checked before the next entry is read, as the 5 could be the last line.
    ASSERT_NE(five + 1, l.end());
    EXPECT_EQ(*(five + 1), "draw 6");

    // Two nodes are named "button". The lookup must take the menu item, as the label under the
    // spinner would log nothing.
    ASSERT_TRUE(sim.runLine("tapnode button", &error)) << error;
    EXPECT_TRUE(hasLog(sim, "button pressed"));
    // The menu swallowed the touch on its item: the layer saw nothing of it.
    EXPECT_FALSE(hasLog(sim, "began 200.0 200.0"));
    // A path from the layer down reaches the same button. A name that is not there returns false
    // instead of failing the run.
    EXPECT_TRUE(sim.tapNode("SimTestLayer/menu/button"));
    EXPECT_FALSE(sim.tapNode("nothing"));
    EXPECT_FALSE(sim.runLine("tapnode nothing", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;

    ASSERT_TRUE(sim.runLine("back", &error)) << error;
    EXPECT_TRUE(hasLog(sim, "back key"));
}

// Checks the dump of the whole tree, of single nodes by name or path, and the "dump" command that
// puts one into the trace.
TEST_F(SimulatorTest, DumpCarriesTheNodeFields) {
    headless::Simulator sim(options());
    std::string error;
    ASSERT_TRUE(sim.startup(&error)) << error;
    sim.frames(15); // a quarter turn takes 60 frames: the spinner is at 22.5 degrees

    // Without a name the dump starts at the running scene, whose only child is the test layer.
    nlohmann::json tree = sim.dump();
    EXPECT_EQ(tree["type"], "Scene");
    ASSERT_EQ(tree["children"].size(), 1u);
    const nlohmann::json& layer = tree["children"][0];
    EXPECT_EQ(layer["name"], "SimTestLayer");
    EXPECT_EQ(layer["touch"], true);
    EXPECT_EQ(layer["backKey"], true);

    nlohmann::json button = sim.dump("button");
    EXPECT_EQ(button["type"], "MenuItem");
    EXPECT_EQ(button["image"], "button.png");
    EXPECT_EQ(button["enabled"], true);
    // Left, bottom, width and height. The 64 x 32 picture is centred on (200, 200), so it starts
    // at 200 - 32 = 168 and 200 - 16 = 184.
    EXPECT_EQ(button["box"], nlohmann::json({168.0, 184.0, 64.0, 32.0}));
    EXPECT_EQ(button["anchor"], nlohmann::json({0.5, 0.5}));
    for (const char* key :
         {"tag", "x", "y", "sx", "sy", "rotation", "opacity", "visible", "z", "actions", "children"})
        EXPECT_TRUE(button.contains(key)) << key;

    nlohmann::json spinner = sim.dump("spinner");
    EXPECT_EQ(spinner["actions"], nlohmann::json({"RepeatForever"}));
    // 15 frames are a quarter of a second at 90 degrees a second. The tolerance takes up the
    // rounding of the summed steps.
    EXPECT_NEAR(spinner["rotation"].get<double>(), 22.5, 0.01);
    EXPECT_EQ(spinner["z"], 2);
    // "A/B" looks inside A only: the label named like the button is found under the spinner.
    nlohmann::json label = sim.dump("spinner/button");
    EXPECT_EQ(label["type"], "Label");
    EXPECT_EQ(label["text"], "five");
    EXPECT_EQ(label["size"], 30.0);
    // The spinner exists but not inside the menu, so the path finds nothing and gives null.
    EXPECT_TRUE(sim.dump("menu/spinner").is_null());

    ASSERT_TRUE(sim.runLine("dump spinner", &error)) << error;
    auto dumps = sim.events("dump");
    // Exactly one event: the calls to dump() above return their tree and leave the trace alone.
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["tree"]["name"], "spinner");
    EXPECT_FALSE(sim.runLine("dump nothing", &error));
}

// Checks the event, then reads the file back and looks at two pixels, so a picture of the right
// size but with nothing drawn would fail.
TEST_F(SimulatorTest, ShotSavesTheFrameAtWindowSize) {
    headless::Simulator sim(options());
    std::string error;
    ASSERT_TRUE(sim.startup(&error)) << error;
    fs::path file = m_root / "frame.png";
    ASSERT_TRUE(sim.runLine("shot " + file.string(), &error)) << error;
    auto shots = sim.events("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["file"], file.string());
    // Stops here if nothing could be rendered, since the checks below need a real picture.
    ASSERT_EQ(shots[0]["width"], 512) << "no off-screen renderer on this machine";
    EXPECT_EQ(shots[0]["height"], 384);

    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep the compiler from reading this as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(engine::TextureCache::decodePng(bytes, "frame.png", w, h, rgba));
    ASSERT_EQ(w, 512);
    ASSERT_EQ(h, 384);
    // The button covers design (200, 200): window pixel (100, 284) at half size, rows top down.
    auto at = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    // Design 200 is 100 at half size, and counted from the top that is 384 - 100 = 284. The two
    // limits lie far apart, so blending does not decide the result.
    EXPECT_GT(at(100, 284), 100);
    // This pixel is design (20, 748), where the test screen has nothing.
    EXPECT_LT(at(10, 10), 50);
}

// Two separate starts: one with values stored beforehand, one with a screen that does not exist.
TEST_F(SimulatorTest, StoredValuesAndUnknownScreens) {
    {
        headless::Options o = options();
        // Stored before launch: the game sees an installed game and leaves the progress alone.
        o.sets = {{"isFirst_Install", "1"}, {"DoneValOfPhase1", "3"}, {"IsSoundOn", "false"}};
        headless::Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.startup(&error)) << error;
        EXPECT_EQ(game::childStore().getIntegerForKey("DoneValOfPhase1"), 3);
        // The default passed is true, so false can only come from the stored value.
        EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("IsSoundOn", true));
        EXPECT_TRUE(sim.events("store.set").empty())
            << "values set before start-up are not the game's writes";
    }
    {
        headless::Options o = options();
        o.start = "NoSuchScreen";
        headless::Simulator sim(o);
        std::string error;
        // The error must name the screen. An unknown screen is a wrong option, so it does not
        // count as a failure of the game.
        EXPECT_FALSE(sim.startup(&error));
        EXPECT_NE(error.find("NoSuchScreen"), std::string::npos) << error;
        EXPECT_FALSE(sim.gameFailed());
    }
}

#ifdef ZB_SIM_BINARY
// Runs the built binary on `script` with `args`; returns its exit status and standard error.
int runSim(const fs::path& dir, const std::string& args, const std::string& script, std::string* err) {
    fs::path scriptFile = dir / "script.sim", errFile = dir / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the binary reads it.
    std::ofstream(scriptFile) << script;
    // A shell splits this line, so arguments and paths must not contain spaces. Standard output is
    // dropped and standard error goes to a file for the caller to search.
    std::string cmd = std::string(ZB_SIM_BINARY) + " " + args + " " + scriptFile.string() + " >/dev/null 2>" +
                      errFile.string();
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    *err = text.str();
    // A run that did not end by exiting gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Status 0 is for a script that ran through, 2 for a bad command line or script, with the cause on
// standard error.
TEST_F(SimulatorTest, BinaryExitStatus) {
    // The second case has its bad line after "quit" and must still fail, so the whole script is
    // parsed before anything runs. "tapnode nothing" is good syntax and fails only when it runs,
    // yet it names its line in the same way.
    struct Case {
        std::string args, script;
        int status;
        const char* inStderr;
    } cases[] = {
        {"", "wait 0.1\ntap 1 1\ndump\n", 0, ""},
        {"--seed 3 --window 800x600 --lang de --set IsSoundOn=true", "frames 2\nquit\nfly\n", 2, "line 3"},
        {"--bogus", "wait 1\n", 2, "--bogus"},
        {"--window 0x5", "wait 1\n", 2, "--window"},
        {"--window 1024", "wait 1\n", 2, "--window"},
        {"--seed -1", "wait 1\n", 2, "--seed"},
        {"--set IsSoundOn=maybe", "wait 1\n", 2, "--set"},
        {"--lang english", "wait 1\n", 2, "--lang"},
        {"--start NoSuchScreen", "wait 1\n", 2, "NoSuchScreen"},
        {"--trace /nonexistent/dir/trace.jsonl", "wait 1\n", 2, "trace"},
        {"--assets /nonexistent/assets", "wait 1\n", 2, "--assets"},
        {"", "# fine\nwait 0.1\n\nwait nan\n", 2, "line 4"},
        {"", "wait 0.1\ntapnode nothing\n", 2, "line 2"},
        {"", "wait 99999999999999999999\n", 2, "line 1"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(runSim(m_root, c.args, c.script, &err), c.status)
            << c.args << " / " << c.script << ": " << err;
        EXPECT_NE(err.find(c.inStderr), std::string::npos) << c.args << ": " << err;
    }
}

// Each line of the trace file must be a complete JSON object by itself, so that a reader can take
// the file line by line.
TEST_F(SimulatorTest, BinaryWritesOneJsonObjectALine) {
    fs::path trace = m_root / "trace.jsonl";
    std::string err;
    // The file is read only after a good exit, when the binary has finished writing.
    ASSERT_EQ(runSim(m_root, "--trace " + trace.string(), "wait 2\ndump\n", &err), 0) << err;
    std::ifstream in(trace);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
        // With exceptions turned off, bad JSON gives a discarded value, and the check below can
        // show the line.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        EXPECT_TRUE(j.contains("ev")) << line;
    }
    // The loop would pass on an empty or missing file, so the number of lines is checked too.
    EXPECT_GT(n, 3);
}
#endif

} // namespace
