// SPDX-License-Identifier: Apache-2.0
// The zumbalo-sim command line: the shared option table's choices into Options, and the script.
#pragma once

#include <string>

#include "platform/headless/Simulator.h"
#include "platform/shell/CommandLineOptions.h"

namespace headless {

/// What the command line asked for.
struct CommandLine {
    Options options;
    /// The script file; "-" for standard input (also when none was given).
    std::string script = "-";
    /// --help was given.
    bool help = false;
    /// --version was given.
    bool version = false;
};

/// Parses argv (argv[0] is the program). False with a message in `error` for a bad option;
/// `out.options.traceFile` is "-" (standard output) unless --trace names a file.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error);

/// The shared option table's choices that give `options` back (the monkey writes its replay
/// line from them).
shell::Choices choicesOf(const Options& options);

/// The usage text.
std::string usage();

} // namespace headless
