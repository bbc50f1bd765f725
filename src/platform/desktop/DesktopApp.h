// SPDX-License-Identifier: Apache-2.0
// The desktop game: an SDL2 window with a GLES2 context running the game's frame loop.
#pragma once

#include <string>

#include "platform/shell/CommandLineOptions.h"

namespace desktop {

/// What the command line chose (the shared option table's choices; the game reads its own).
using Options = shell::Choices;

/// Parses argv (argv[0] is the program); false with `error` set for a bad option.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
/// The usage text.
std::string usage();
/// The default writable folder.
std::string defaultDataDir();
/// The data files' folder when no --assets is given: beside the installed program, else the
/// build's own.
std::string defaultAssetsDir();
/// Opens the window and runs the game until it closes; the process's exit status.
int run(const Options& options);

} // namespace desktop
