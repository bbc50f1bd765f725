// SPDX-License-Identifier: Apache-2.0
// The headless simulator: runs the game frame by frame without a window, driven by script
// commands or by calls from tests, and records every event the game sends out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/ScriptParser.h"
#include "platform/shell/TraceWriter.h"
#include "platform/shell/Runtime.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace headless {

/// How a run is set up (the command line's options).
struct Options {
    uint32_t seed = 1;
    int windowWidth = 1024, windowHeight = 768;
    /// The design area keeps its 4:3 shape in the window (--fit keep-shape).
    bool keepShape = false;
    std::string lang = "en";
    /// The date the engine's clock gives (YYYYMMDD), the same on every run.
    int date = 20260105;
    /// The writable folder; empty: a new temporary folder removed when the simulator goes.
    std::string dataDir;
    /// KEY=VALUE pairs stored before start-up (VALUE an integer, true or false).
    std::vector<std::pair<std::string, std::string>> sets;
    /// The asset folder; empty: $ZB_ASSETS, else the built assets.
    std::string assets;
    /// Screen whose scene replaces the splash right after start-up; empty: none.
    std::string start;
    /// The child's slot to play as (from 1; a new slot gets a child), before the values set;
    /// 0: the current child.
    int child = 0;
    /// Where the trace is written: a file, "-" for standard output, empty for memory only.
    std::string traceFile;
};

/// The asset folder used when Options::assets is empty.
std::string defaultAssetFolder();

/// Drives one game run. Only one simulator may be alive at a time (the engine is global).
class Simulator {
public:
    /// Frame length: every frame advances the game by exactly this much.
    static constexpr float kFrameTime = 1.0f / 60;

    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    /// Library load and the renderer start-up hook, after the --set values are stored; then
    /// the --start screen. Failures are kept in startupError().
    void startup();
    /// startup(), reporting a failure in `error`; false when the run cannot go on.
    bool startup(std::string* error);
    /// Why startup failed ("" when it did not).
    const std::string& startupError() const { return m_startupError; }

    /// Checks the whole script, then runs it; stops at its end or at quit. On failure `error`
    /// names the line.
    bool runScript(const std::string& text, std::string* error);
    /// Parses and runs one line (line number 1 in errors).
    bool runLine(const std::string& line, std::string* error);
    /// Runs one parsed command.
    bool execute(const Command& command, std::string* error);
    /// True once quit ran.
    bool quitRequested() const { return m_quit; }
    /// True when the game threw or could not start (exit status 1).
    bool gameFailed() const { return m_failed; }

    /// Advances `seconds` of game time in whole frames.
    void wait(double seconds);
    /// Advances `n` frames.
    void frames(int n);
    /// Touch began at a design point, one frame, touch ended there, one frame.
    void tap(float x, float y);
    /// Taps the centre of the on-screen box of the node at `name`; false when there is none.
    bool tapNode(const std::string& name);
    /// One touch phase of finger `finger` at a design point, then one frame.
    void down(float x, float y, int finger = 0);
    void move(float x, float y, int finger = 0);
    void up(float x, float y, int finger = 0);
    /// One touch phase (Down, Move, Up; None: cancelled) for several fingers at once, then one
    /// frame.
    void touches(CommandKind phase, const std::vector<Command::FingerPoint>& fingers);
    /// Plays as the child in `slot` (a new slot gets a child), as the title screen's picker does.
    void child(int slot);
    /// Replaces the running scene with screen `name`'s scene at once, as --start does; false
    /// (and nothing changes) when no such screen is registered.
    bool start(const std::string& name);
    /// The back key, then one frame.
    void back();
    /// A key by its script name ("tab", "enter", ...: shell::KeySource::Script), then a frame;
    /// with `repeat`, the repeat a platform sends while the key is held down.
    void key(const std::string& name, bool repeat = false);
    /// A press of the one switch (Space), traced as `switch` with what the highlight is on, then
    /// a frame.
    void pressSwitch();
    /// What the keyboard's highlight is on (null before a key is used).
    engine::Node* highlighted() const { return m_runtime.highlight().current(); }
    /// True while the child's switch scanning steps the highlight.
    bool scanning() const { return m_runtime.highlight().scanning(); }
    /// True while a key's press holds its finger down (from the press to the next frame).
    bool keyPressDown() const { return m_runtime.pressDown(); }
    /// True when the last line was a held key's repeat (`key NAME repeat`).
    bool lastWasKeyRepeat() const { return m_lastWasKeyRepeat; }
    /// True when the last line ran a frame, after which the highlight has followed the screen.
    bool lastRanFrame() const { return m_lastRanFrame; }
    /// The host goes to the background.
    void pause();
    /// The host comes back.
    void resume();
    /// The renderer start-up hook again (the GL context was recreated).
    void surface();
    /// A native method called by the host, by name (game::kNativeMethods), with `arg` when it
    /// takes a text. False for an unknown method.
    bool host(const std::string& method, const std::string& arg = "");
    /// Queues values the random source returns next.
    void rand(const std::vector<uint32_t>& values);
    /// Renders the running scene off-screen into `file` (PNG) and emits a shot event.
    void shot(const std::string& file);

    /// The running scene (null before start-up).
    engine::Scene* runningScene() const;
    /// The node at `path` in the running scene ("A/B": the first B inside the first A).
    engine::Node* findNode(const std::string& path) const;
    /// The running scene's tree, or the subtree of `name` (null json when it does not exist).
    nlohmann::json dump(const std::string& name = "") const;

    /// Every event so far, each with "t" and "ev".
    const std::vector<nlohmann::json>& trace() const { return m_trace.events(); }
    /// Forgets the events kept in memory (the trace file, if any, keeps them); long runs call
    /// this so that memory stays flat.
    void clearTrace() { m_trace.clearEvents(); }
    /// The events named `ev`, in order.
    std::vector<nlohmann::json> events(const std::string& ev) const;
    /// Game time since start-up, in seconds.
    double time() const;
    const Options& options() const { return m_options; }
    /// "started on SCREEN after N frames" once started (the words every shell reports).
    const std::string& startReport() const { return m_runtime.startReport(); }

private:
    void step();
    void touch(int phase, const std::vector<Command::FingerPoint>& fingers);

    Options m_options;
    shell::Runtime m_runtime;
    shell::TraceWriter m_trace;
    std::string m_tempDir;
    std::string m_startupError;
    bool m_started = false;
    bool m_storingPresets = false; // the --set values are being stored: no store events traced
    bool m_quit = false;
    bool m_failed = false;
    bool m_lastWasKeyRepeat = false;
    bool m_lastRanFrame = false;
};

} // namespace headless
