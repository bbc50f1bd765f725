// SPDX-License-Identifier: Apache-2.0
#include "platform/headless/CommandLine.h"

#include "platform/shell/CommandLineOptions.h"

namespace headless {

// Carries settings between the shared option table and the simulator's Options, in both
// directions. Parsing fills Options from the table's choices, and choicesOf() turns them back. A
// new option needs a line in both copies, or it is lost one way.
std::string usage() {
    return shell::usage(shell::Program::Simulator);
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error) {
    shell::Choices c;
    std::string message;
    // A bad option returns before anything is copied, so `out` stays as the caller had it.
    if (!shell::parseCommandLine(shell::Program::Simulator, argc, argv, c, message)) {
        if (error) *error = message;
        return false;
    }
    Options& o = out.options;
    o.seed = c.seed;
    o.windowWidth = c.windowWidth;
    o.windowHeight = c.windowHeight;
    o.keepShape = c.keepShape;
    // No language given keeps the one Options already holds.
    if (!c.lang.empty()) o.lang = c.lang;
    o.dataDir = c.dataDir;
    o.sets = c.sets;
    o.assets = c.assets;
    o.start = c.start;
    o.child = c.child;
    o.traceFile = c.traceFile.empty() ? "-" : c.traceFile;
    o.date = c.date;
    out.script = c.script;
    out.help = c.help;
    out.version = c.version;
    return true;
}

shell::Choices choicesOf(const Options& o) {
    shell::Choices c;
    c.seed = o.seed;
    c.windowWidth = o.windowWidth;
    c.windowHeight = o.windowHeight;
    c.keepShape = o.keepShape;
    c.lang = o.lang;
    c.dataDir = o.dataDir;
    c.sets = o.sets;
    c.assets = o.assets;
    c.start = o.start;
    // Undoes the parser's mapping: "-" there stands for no --trace, which is an empty name here.
    c.traceFile = o.traceFile == "-" ? "" : o.traceFile;
    c.date = o.date;
    c.child = o.child;
    return c;
}

} // namespace headless
