// SPDX-License-Identifier: Apache-2.0
#include "platform/headless/Simulator.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/AppEntry.h"
#include "game/app/ScreenRegistry.h"
#include "host/HostBridge.h"
#include "platform/headless/Dump.h"
#include "platform/headless/Monkey.h"
#include "platform/shell/CommandLineOptions.h"
#include "platform/shell/Runtime.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "render/Renderer.h"

#ifndef ZB_SIM_ASSETS
// Runs the game without a window and drives it from script commands or direct calls. startup
// checks the options, opens the trace, resets the game, stores the preset values, installs the
// services and launches. After that execute maps each parsed Command to one of the methods here,
// and the input methods send their event to the runtime and then run a frame so that it takes
// effect. Three flags carry over between commands: m_started and m_failed decide whether execute
// accepts one, and m_quit ends a script. Results go to the trace, which is detached before the
// game is torn down.
#define ZB_SIM_ASSETS "assets"
#endif

namespace headless {
namespace {

namespace fs = std::filesystem;

std::string makeTempDir() {
    std::error_code ec;
    // The error_code form reports a missing temporary folder without throwing, and /tmp is used
    // instead.
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zumbalo-sim-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X's, so pattern must be a
    // writable buffer and holds the real path afterwards. An empty result tells startup that it
    // failed.
    if (!::mkdtemp(pattern.data())) return "";
    return pattern;
}

// Returns false every time, so a caller can store the text and fail in one return statement. A
// null error drops the text.
bool setError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

} // namespace

std::string defaultAssetFolder() {
    // A ZB_ASSETS that is set but empty counts as not set, and the folder fixed at build time is
    // used.
    if (const char* env = std::getenv("ZB_ASSETS"); env && *env) return env;
    return ZB_SIM_ASSETS;
}

namespace {
// No GL context exists until something is drawn off-screen (a shot, the share picture): the
// first paint makes one and hands over to the real painter; runs that draw nothing need no GL.
class LazyPainter : public engine::OffscreenPainter {
public:
    bool paint(const std::vector<engine::Node*>& nodes, int width, int height,
               const engine::DesignArea& design, std::vector<unsigned char>& rgba) override {
        // A failed set-up is remembered, so later paints return false at once and do not try
        // again.
        if (m_failed || !render::installOffscreenPainter()) {
            m_failed = true;
            return false;
        }
        engine::OffscreenPainter* real = engine::getOffscreenPainter();
        // After the install the engine should name another painter. If it still names this one,
        // calling it would recurse without end, hence the test against this.
        return real && real != this && real->paint(nodes, width, height, design, rgba);
    }

private:
    bool m_failed = false;
};
LazyPainter& lazyPainter() {
    // The engine is given a bare pointer to this object and may still hold it when a Simulator is
    // gone, so it lives until the process ends. Its failure flag is therefore shared by each
    // Simulator in the process.
    static LazyPainter painter;
    return painter;
}
} // namespace

// Only stores the options; the engine is not touched until startup.
Simulator::Simulator(Options options) : m_options(std::move(options)) {}

Simulator::~Simulator() {
    // Tear-down is not part of the run: nothing it does reaches the trace.
    m_runtime.traceTo(nullptr);
    // Also true when start-up failed halfway, so a partly launched game is torn down too.
    if (m_started) {
        try {
            m_runtime.tearDown();
        } catch (const std::exception&) {
            // Tearing down a failed game must not take the process with it.
        }
    }
    // Undoes what startup switched off, so log lines after this run are echoed again.
    engine::setLogEcho(true);
    m_trace.close();
    // Set only when startup made the folder itself; a data folder named in the options is left
    // alone. It goes after the tear-down, when the game is done with it. The error_code form keeps
    // remove_all from throwing out of the destructor.
    if (!m_tempDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_tempDir, ec);
    }
}

void Simulator::startup() {
    std::string error;
    if (!startup(&error)) std::fprintf(stderr, "zumbalo-sim: %s\n", error.c_str());
}

bool Simulator::startup(std::string* error) {
    auto fail = [&](const std::string& text, bool gameFault) {
        m_startupError = text;
        // A fault of the game makes execute refuse later commands for good. A mistake in the
        // options is reported but does not mark the game as failed, and neither kind clears an
        // earlier failure.
        m_failed = m_failed || gameFault;
        return setError(error, text);
    };
    // m_started is not cleared again, so one Simulator launches the game at most once.
    if (m_started) return fail("the simulator was started already", false);

    // Check everything the options ask for before touching the engine.
    std::vector<std::pair<std::string, shell::SetValue>> sets;
    // The values are parsed into sets first and stored much later, so one bad value means that
    // none of them is written.
    for (const auto& [key, text] : m_options.sets) {
        shell::SetValue v;
        if (key.empty() || !shell::parseSetValue(text, v))
            return fail("--set " + key + "=" + text + ": the value must be an integer, true or false", false);
        sets.emplace_back(key, v);
    }
    if (m_options.windowWidth <= 0 || m_options.windowHeight <= 0)
        return fail("the window size must be positive", false);
    std::string assets = m_options.assets.empty() ? defaultAssetFolder() : m_options.assets;
    if (!m_options.traceFile.empty()) {
        std::string openError;
        if (!m_trace.open(m_options.traceFile, &openError)) return fail(openError, false);
    }
    std::string dataDir = m_options.dataDir;
    // With no folder named, each run gets a new empty one, so saves from one run cannot change the
    // next.
    if (dataDir.empty()) {
        m_tempDir = makeTempDir();
        if (m_tempDir.empty()) return fail("cannot make a temporary data folder", false);
        dataDir = m_tempDir;
    }

    // Set before the work begins: if something below throws, the destructor still tears down what
    // was set up.
    m_started = true;
    try {
        // A clean slate: whatever an earlier run in this process left behind goes.
        game::endGameAndResetState();
        // The trace starts before the store loads: what loading logs (a store set aside) is in it.
        engine::setLogEcho(false);
        // Values set before start-up are not the game's writes; their log lines still count.
        m_runtime.traceTo(
            &m_trace, [this](std::string_view ev) { return m_storingPresets && ev.starts_with("store."); });
        m_runtime.setFolders({assets, dataDir});
        engine::UserDefault::reset();
        // The filter given to traceTo reads this flag at each event, so "store." events are held
        // back only between here and the line that clears it.
        m_storingPresets = true;
        // Must come before the values are stored: storeFor picks the file by the current child, so
        // a child's key would otherwise go to a different child. A child of 0 means that none was
        // asked for.
        if (m_options.child > 0) game::chooseChildAtStart(m_options.child);
        for (const auto& [key, value] : sets) {
            // A child's key goes into the current child's file, any other into the device's.
            engine::UserDefault& store = game::storeFor(key);
            if (value.isBool)
                store.setBoolForKey(key.c_str(), value.boolValue);
            else
                store.setIntegerForKey(key.c_str(), value.intValue);
            // Inside the loop because each key may belong to a different store.
            store.flush();
        }
        m_storingPresets = false;

        // A painter that is already in place, such as the real one from an earlier run in this
        // process, is kept.
        if (!engine::getOffscreenPainter()) engine::setOffscreenPainter(&lazyPainter());
        shell::Services services;
        services.audio = std::make_unique<audio::RecordingAudio>();
        // Labels are measured with the fonts they are drawn with, shot or no shot.
        if (!render::textRenderer()) services.text = std::make_unique<render::SdlTextRenderer>();
        // Goes with the test above: a later start in the same process makes a text renderer only
        // when none is in place.
        services.keepTextAfterTearDown = true;
        services.host = std::make_unique<host::RecordingHost>();
        m_runtime.install(std::move(services));

        shell::Launch launch;
        launch.width = m_options.windowWidth;
        launch.height = m_options.windowHeight;
        launch.fit = m_options.keepShape ? game::ScreenFit::KeepShape : game::ScreenFit::Exact;
        launch.lang = m_options.lang;
        launch.seed = m_options.seed;
        launch.date = m_options.date;
        launch.start = m_options.start;
        // Nothing is drawn but shots and the share picture, through the off-screen painter.
        launch.drawsToSurface = false;
        std::string launchError;
        if (!m_runtime.launch(launch, &launchError)) {
            // The running scene tells the two failures apart. With none, the game itself did not
            // come up. With one, only the screen asked for was wrong, so m_failed stays as it was
            // and commands can still run on the scene that is there.
            if (!runningScene()) return fail(launchError, true);
            return fail("--start: " + launchError, false);
        }
    } catch (const std::exception& e) {
        return fail(std::string("the game failed during start-up: ") + e.what(), true);
    }
    return true;
}

bool Simulator::runScript(const std::string& text, std::string* error) {
    std::vector<Command> commands;
    // The whole script is parsed before its first command runs, so a mistake on the last line
    // stops it before anything has happened.
    if (!ScriptParser::parseScript(text, commands, error)) return false;
    for (const Command& c : commands) {
        if (!execute(c, error)) return false;
        // Quitting is a success: the remaining commands are skipped and the result is true.
        if (m_quit) break;
    }
    return true;
}

bool Simulator::runLine(const std::string& line, std::string* error) {
    ParseResult r = ScriptParser::parseLine(line, 1);
    if (!r.ok) return setError(error, r.error);
    return execute(r.command, error);
}

bool Simulator::execute(const Command& c, std::string* error) {
    auto fail = [&](const std::string& what) {
        return setError(error, "line " + std::to_string(c.line) + ": " + what);
    };
    // Tested before m_started because after a failed launch both flags are set, and the failure is
    // the more useful answer.
    if (m_failed) return fail("the game failed earlier");
    if (!m_started) return fail("the simulator was not started");
    // A check looks at what the line before it left.
    if (c.kind != CommandKind::Check) {
        // Both flags describe the last command other than check. m_lastRanFrame is cleared here
        // and set again by step, so it ends up true only if the command ran a frame through step.
        m_lastWasKeyRepeat = c.kind == CommandKind::Key && c.repeat;
        m_lastRanFrame = false;
    }
    try {
        switch (c.kind) {
        case CommandKind::None:
            break;
        case CommandKind::Wait:
        case CommandKind::Frames:
            // Uses the frame count the parser worked out, not the seconds: "wait 0.5" arrives as
            // 30.
            frames(c.frames);
            break;
        case CommandKind::Frame:
            // Calls the runtime directly, since step has a fixed length. m_lastRanFrame therefore
            // stays false after this command.
            m_runtime.frame(static_cast<float>(c.seconds));
            break;
        case CommandKind::Tap:
            tap(c.x, c.y);
            break;
        case CommandKind::Down:
            down(c.x, c.y, c.finger);
            break;
        case CommandKind::Move:
            move(c.x, c.y, c.finger);
            break;
        case CommandKind::Up:
            up(c.x, c.y, c.finger);
            break;
        case CommandKind::Touches:
            touches(c.phase, c.fingers);
            break;
        case CommandKind::Start:
            if (!start(c.name)) return fail("start: unknown screen '" + c.name + "'");
            break;
        case CommandKind::Monkey: {
            // The monkey drives this same Simulator through its public methods, so the game is
            // left wherever the run ends.
            Monkey monkey(*this, c.hasSeed ? c.seed : m_options.seed,
                          c.keys ? MonkeyInput::Keys : MonkeyInput::Taps);
            MonkeyReport report = monkey.run(c.count);
            std::fprintf(stderr, "%s", report.summary().c_str());
            if (!report.ok) {
                // A broken rule is a fault of the game, as much as an exception is.
                m_failed = true;
                return fail("monkey: " + report.failure);
            }
            break;
        }
        case CommandKind::GateMonkey: {
            Monkey monkey(*this, c.hasSeed ? c.seed : m_options.seed);
            // The summary is only printed. Unlike a monkey run, the outcome neither fails the
            // command nor marks the game as failed.
            std::fprintf(stderr, "%s", monkey.tryGate(c.count).summary().c_str());
            break;
        }
        case CommandKind::Check:
            // An empty string means that the checks hold; otherwise it is the description of what
            // is broken.
            if (std::string broken = checkInvariants(*this); !broken.empty()) {
                m_failed = true;
                return fail("check: " + broken);
            }
            break;
        case CommandKind::Child:
            child(static_cast<int>(c.count));
            break;
        case CommandKind::TapNode:
            if (!tapNode(c.name)) return fail("tapnode: no node named '" + c.name + "' in the running scene");
            break;
        case CommandKind::Back:
            back();
            break;
        case CommandKind::Key:
            key(c.name, c.repeat);
            break;
        case CommandKind::Switch:
            pressSwitch();
            break;
        case CommandKind::Pause:
            pause();
            break;
        case CommandKind::Resume:
            resume();
            break;
        case CommandKind::Surface:
            surface();
            break;
        case CommandKind::Host:
            if (!host(c.name, c.arg)) return fail("host: unknown method '" + c.name + "'");
            break;
        case CommandKind::Rand:
            rand(c.values);
            break;
        case CommandKind::Dump: {
            nlohmann::json tree = dump(c.name);
            // A null tree is an error only when a node was named. A dump of the whole scene is
            // traced even if it is null.
            if (tree.is_null() && !c.name.empty())
                return fail("dump: no node named '" + c.name + "' in the running scene");
            engine::trace::emit("dump", {{"tree", std::move(tree)}});
            break;
        }
        case CommandKind::Shot:
            shot(c.name);
            break;
        case CommandKind::Quit:
            m_quit = true;
            break;
        }
    } catch (const std::exception& e) {
        // An exception may have left the game half changed, so no further command is accepted. The
        // trace is flushed here because the flush at the end is skipped.
        m_failed = true;
        m_trace.flush();
        return fail(std::string("the game failed: ") + e.what());
    }
    // Each command's lines go out before the next runs: a reader following the trace, or one
    // looking at what came before a crash, sees everything up to here.
    m_trace.flush();
    return true;
}

void Simulator::step() {
    m_runtime.frame(kFrameTime);
    // Set after the frame returns, so a frame that throws does not count.
    m_lastRanFrame = true;
}

void Simulator::wait(double seconds) {
    // Direct callers have not been through the parser's checks. Here NaN, infinity, zero and
    // negative times do nothing, and a time over the limit is cut down and not refused: 5000
    // seconds run as 3600, which is 216000 frames.
    if (!std::isfinite(seconds) || seconds <= 0) return;
    frames(static_cast<int>(std::lround(std::min(seconds, ScriptParser::kMaxWaitSeconds) * 60.0)));
}

void Simulator::frames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

// The shared end of the touch methods. Points arrive in design units and are converted, because
// the runtime takes window positions. The fingers go in one call, so they reach the runtime as a
// single event. No frame is run here; the callers do that. Without a view the touch is dropped.
void Simulator::touch(int phase, const std::vector<Command::FingerPoint>& fingers) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    std::vector<engine::TouchPoint> points;
    for (const Command::FingerPoint& f : fingers)
        points.push_back(engine::TouchPoint{f.id, view->designToWindow(engine::Vec2(f.x, f.y))});
    m_runtime.touches(static_cast<engine::TouchPhase>(phase), points);
}

void Simulator::touches(CommandKind phase, const std::vector<Command::FingerPoint>& fingers) {
    // Whatever is not Down, Move or Up becomes a cancel. The parser writes None for it, as there
    // is no command kind of that name.
    engine::TouchPhase p = phase == CommandKind::Down   ? engine::TouchPhase::Began
                           : phase == CommandKind::Move ? engine::TouchPhase::Moved
                           : phase == CommandKind::Up   ? engine::TouchPhase::Ended
                                                        : engine::TouchPhase::Cancelled;
    touch(static_cast<int>(p), fingers);
    step();
}

void Simulator::child(int slot) {
    // As the picker's tap: the title built again in the child's language comes with the next frame.
    game::pickChild(slot);
}

bool Simulator::start(const std::string& name) {
    // As with --start: a zero-length frame applies the replacement without moving the clock.
    return m_runtime.startScreen(name, nullptr);
}

// Takes two frames, one for the press and one for the release, so the game sees the finger held
// for a frame.
void Simulator::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

bool Simulator::tapNode(const std::string& name) {
    engine::Node* node = findNode(name);
    if (!node) return false;
    // The box is read before the tap because the frames that follow may replace the scene and
    // destroy the node. The tap goes to a point, so a node lying on top may take it; true means
    // only that the node was found.
    engine::Rect box = node->getWorldBoundingBox();
    tap(box.getMidX(), box.getMidY());
    return true;
}

// down, move and up differ only in the phase. Each runs one frame after its touch, so the next
// command meets the game's reaction to it.
void Simulator::down(float x, float y, int finger) {
    touch(static_cast<int>(engine::TouchPhase::Began), {{finger, x, y}});
    step();
}

void Simulator::move(float x, float y, int finger) {
    touch(static_cast<int>(engine::TouchPhase::Moved), {{finger, x, y}});
    step();
}

void Simulator::up(float x, float y, int finger) {
    touch(static_cast<int>(engine::TouchPhase::Ended), {{finger, x, y}});
    step();
}

void Simulator::back() {
    m_runtime.keyDown(shell::Key::Back);
    step();
}

void Simulator::key(const std::string& name, bool repeat) {
    // A key the runtime does not take runs no frame, and m_lastRanFrame stays false. back, in
    // contrast, always runs one.
    if (m_runtime.keyNamed(shell::KeySource::Script, name, repeat)) step();
}

void Simulator::pressSwitch() {
    m_runtime.keyDown(shell::Key::Press);
    // Read between the key and the frame: the trace shows where the press itself left the
    // highlight, and the frame could destroy the node. With no highlight the name is empty.
    const engine::Node* on = m_runtime.highlight().current();
    engine::trace::emit("switch", {{"highlight", on ? on->getName() : ""}});
    step();
}

void Simulator::pause() {
    // Only switches the state; no frame runs here or in resume.
    m_runtime.setPaused(true);
}

void Simulator::resume() {
    m_runtime.setPaused(false);
}

void Simulator::surface() {
    // The new surface has the same size as the window at launch, so only its loss is simulated,
    // not a resize.
    m_runtime.surfaceRecreated(m_options.windowWidth, m_options.windowHeight);
}

bool Simulator::host(const std::string& method, const std::string& arg) {
    const game::NativeMethod* m = game::findNativeMethod(method);
    if (!m) return false;
    // An argument for a method that takes none is dropped and not reported; the parser refuses
    // such a line earlier.
    m->call(m->argument == game::NativeArgument::Text ? arg : "");
    return true;
}

void Simulator::rand(const std::vector<uint32_t>& values) {
    engine::injectRandom(values);
}

void Simulator::shot(const std::string& file) {
    // These stay 0 unless the file was written, so a reader of the trace can tell a failed shot by
    // its size. The command itself still succeeds.
    int width = 0, height = 0;
    engine::OffscreenPainter* painter = engine::getOffscreenPainter();
    engine::Scene* scene = runningScene();
    if (!painter) {
        engine::log("shot: no renderer in this build");
    } else if (scene) {
        std::vector<unsigned char> rgba;
        int w = m_options.windowWidth, h = m_options.windowHeight;
        const engine::DesignArea design = engine::Director::getInstance()->getDesignArea();
        // Four bytes a pixel: 1024 by 768 needs 3145728 bytes. The cast comes first so that the
        // product is worked out in size_t and not in int. A buffer of another length is not passed
        // to writePng.
        if (!painter->paint({scene}, w, h, design, rgba) || rgba.size() != static_cast<size_t>(w) * h * 4)
            engine::log("shot: drawing the frame failed");
        else if (!engine::RenderTexture::writePng(file, w, h, rgba))
            engine::log("shot: cannot write %s", file.c_str());
        else
            width = w, height = h;
    }
    // Sent in each case, also with no painter or no scene, so each shot command that gets here
    // leaves one event.
    engine::trace::emit("shot", {{"file", file}, {"width", width}, {"height", height}});
}

engine::Scene* Simulator::runningScene() const {
    // Asks for an instance that already exists, so looking for the scene before start-up gives
    // null.
    engine::Director* d = engine::Director::existingInstance();
    return d ? d->getRunningScene() : nullptr;
}

engine::Node* Simulator::findNode(const std::string& path) const {
    // The qualifier is needed: inside the class, findNode alone would mean this method.
    return headless::findNode(runningScene(), path);
}

nlohmann::json Simulator::dump(const std::string& name) const {
    if (name.empty()) return dumpNode(runningScene());
    // A name that matches nothing reaches dumpNode as a null node; execute tells that case by the
    // null tree.
    return dumpNode(findNode(name));
}

std::vector<nlohmann::json> Simulator::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    // Returns copies in trace order, so the caller may keep them while the trace grows. An event
    // without an "ev" field is treated as having an empty one.
    for (const nlohmann::json& e : m_trace.events())
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

double Simulator::time() const {
    return m_runtime.gameTime();
}

} // namespace headless
