// SPDX-License-Identifier: Apache-2.0
// The command lines of both shells, the desktop game (zumbalo) and the simulator (zumbalo-sim):
// one table of options, read with CLI11, with the same checks and messages in both.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace shell {

/// Which shell reads the command line; each knows the options of the table marked for it.
enum class Program { Game, Simulator };

/// What a command line asked for. Each shell reads the fields of its own options.
struct Choices {
    uint32_t seed = 1;
    int windowWidth = 1024, windowHeight = 768;
    bool keepShape = false; // --fit keep-shape: the design area keeps its 4:3 shape
    std::string lang;       // empty: the shell's default language
    std::string dataDir;    // empty: the shell's default writable folder
    std::string assets;     // empty: the built assets
    std::string start;      // a screen shown at once instead of the splash; empty: none
    int child = 0;          // the child's slot to play as, from 1; 0: the current child
    // --trace: "-" is standard output; empty: the simulator's standard output, none in the game.
    std::string traceFile;
    // The game's own.
    bool fullscreen = false;
    double quitAfter = 0;      // seconds; 0 runs until the window closes
    std::string screenshot;    // with quitAfter: the last frame is saved here as a PNG
    bool benchStartup = false; // print the time from process start to the first title frame, quit
    std::string benchFrames;   // play this frame script (bench/scripts), print frame times, quit
    // The simulator's own.
    std::vector<std::pair<std::string, std::string>> sets; // KEY=VALUE, in the order given
    int date = 20260105;                                   // the engine clock's date, YYYYMMDD
    std::string script = "-";                              // "-": standard input
    /// -h or --help was given.
    bool help = false;
    /// --version was given.
    bool version = false;
};

/// Reads argv (argv[0] is the program). False with a message in `error` for a bad option or
/// value; `out` then holds what was read before it.
bool parseCommandLine(Program program, int argc, const char* const* argv, Choices& out, std::string& error);

/// "zumbalo 1.0.0": the program's name and the project's version, for --version.
std::string versionLine(Program program);

/// The options that give `choices` back when `program` reads them: each option whose choice
/// differs from its default, with its value, in the table's order (the monkey's replay line).
std::vector<std::string> commandLineFor(Program program, const Choices& choices);
/// `words` as one line a POSIX shell reads back as those words (quoted where they need it).
std::string shellWords(const std::vector<std::string>& words);

/// The usage text of the program, made from the same table.
std::string usage(Program program);

/// A value of --set KEY=VALUE: a whole number, or true / false.
struct SetValue {
    bool isBool = false;
    bool boolValue = false;
    int intValue = 0;
};
/// Reads "true", "false" or a decimal whole number in the int range; false for anything else.
bool parseSetValue(const std::string& text, SetValue& out);

} // namespace shell
