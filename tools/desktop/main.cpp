// SPDX-License-Identifier: Apache-2.0
// zumbalo: the desktop game.
#include <cstdio>
#include <string>

#include "platform/desktop/DesktopApp.h"
#include "platform/shell/CommandLineOptions.h"

// Turns the command line into options, answers help and version requests without starting the
// game, and otherwise lets the game's run give the exit status.
int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%szumbalo: %s\n", desktop::usage().c_str(), error.c_str());
        return 2;
    }
    // Tested before the version, so help wins when both are set.
    if (options.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(shell::versionLine(shell::Program::Game).c_str());
        return 0;
    }
    return desktop::run(options);
}
