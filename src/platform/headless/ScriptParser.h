// SPDX-License-Identifier: Apache-2.0
// The simulator's script language: one command a line, '#' comments, blank lines ignored.
// Parsing is separate from running so that a script can be checked whole before it starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

/// What a script line asks for.
enum class CommandKind {
    None, ///< blank line or comment
    Wait,
    Frames,
    Tap,
    Down,
    Move,
    Up,
    TapNode,
    Back,
    Pause,
    Resume,
    Surface,
    Host,
    Rand,
    Dump,
    Shot,
    Quit,
    Touches,    ///< one touch phase (or a cancel) for several fingers at once
    Start,      ///< replace the running scene with a screen's scene, as --start does
    Monkey,     ///< a seeded run of random events with invariant checks
    Check,      ///< the monkey's invariant checks, once
    GateMonkey, ///< the monkey's random taps against the parental gate, opened again and again
    Child,      ///< play as another child, as the title screen's picker does
    Key,        ///< a key press by its script name (shell::KeySource::Script), or a held key's repeat
    Switch,     ///< a press of the one switch of switch scanning (it sends Space)
    Frame,      ///< one frame of a given length (another shell's frame, replayed)
};

/// One parsed script line.
struct Command {
    CommandKind kind = CommandKind::None;
    /// 1-based line number in the script.
    int line = 0;
    /// wait: the seconds asked for; frame: the frame's length.
    double seconds = 0;
    /// wait (seconds in whole frames) and frames: the frames to run.
    int frames = 0;
    /// tap, down, move, up: the point in design units.
    float x = 0, y = 0;
    /// tapnode, dump: the node path; host: the method; shot: the file; key: the key's name.
    std::string name;
    /// key: a repeat the platform sends while the key is held down (`key NAME repeat`).
    bool repeat = false;
    /// host: the argument, when hasArg.
    std::string arg;
    bool hasArg = false;
    /// rand: the values to hand out next.
    std::vector<uint32_t> values;
    /// down, move, up: the finger (0 unless given).
    int finger = 0;
    /// touches: the phase (Down, Move, Up, or None for cancel: the system took the touches
    /// away) and each finger's id and point.
    CommandKind phase = CommandKind::None;
    struct FingerPoint {
        int id;
        float x, y;
    };
    std::vector<FingerPoint> fingers;
    /// monkey: the number of events, gatemonkey: of attempts, child: the slot; when hasSeed,
    /// the seed.
    uint64_t count = 0;
    uint32_t seed = 0;
    bool hasSeed = false;
    /// monkey: events that lean on the keys and the switch (headless::MonkeyInput::Keys).
    bool keys = false;
};

/// The outcome of parsing one line: a command, or an error that names the line.
struct ParseResult {
    bool ok = false;
    Command command;
    /// "line N: what is wrong" when !ok.
    std::string error;
};

/// Turns script text into commands.
class ScriptParser {
public:
    /// Longest wait a line may ask for, in seconds.
    static constexpr double kMaxWaitSeconds = 3600;
    /// Most frames a line may ask for (kMaxWaitSeconds at 60 frames a second).
    static constexpr int kMaxFrames = 216000;
    /// Largest coordinate magnitude accepted, in design units.
    static constexpr float kMaxCoordinate = 100000;
    /// Most values one rand line may queue.
    static constexpr size_t kMaxRandValues = 4096;
    /// Highest finger id a touch line may name.
    static constexpr int kMaxFinger = 9;
    /// Most fingers one touches line may hold.
    static constexpr size_t kMaxFingers = 5;
    /// Most events one monkey line may ask for.
    static constexpr uint64_t kMaxMonkeyEvents = 100000000;

    /// Parses one line; `lineNumber` is used in the error text and stored in the command.
    static ParseResult parseLine(std::string_view line, int lineNumber);
    /// Parses a whole script; skips blank and comment lines. On the first bad line returns
    /// false with its error in `error` (when given); `out` then holds the lines before it.
    static bool parseScript(std::string_view text, std::vector<Command>& out, std::string* error);
};

/// The script name of a command kind ("wait", "tapnode", ...).
const char* commandName(CommandKind kind);

} // namespace headless
