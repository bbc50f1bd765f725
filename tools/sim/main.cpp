// SPDX-License-Identifier: Apache-2.0
// zumbalo-sim: runs the game headless from a script and writes its trace.
// Exit status: 0 at the script's end, 2 for a bad option or script line, 1 when the game failed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/headless/CommandLine.h"
#include "platform/headless/Simulator.h"
#include "platform/shell/CommandLineOptions.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kGameFailed = 1;

int badInput(const std::string& message) {
    std::fprintf(stderr, "zumbalo-sim: %s\n", message.c_str());
    return kBadInput;
}

} // namespace

int main(int argc, char** argv) {
    headless::CommandLine cl;
    std::string error;
    if (!headless::parseCommandLine(argc, argv, cl, &error)) {
        std::fprintf(stderr, "%s", headless::usage().c_str());
        return badInput(error);
    }
    if (cl.help) {
        std::fprintf(stdout, "%s", headless::usage().c_str());
        return 0;
    }
    if (cl.version) {
        std::puts(shell::versionLine(shell::Program::Simulator).c_str());
        return 0;
    }
    std::error_code ec;
    if (!cl.options.assets.empty() && !std::filesystem::is_directory(cl.options.assets, ec))
        return badInput("--assets: '" + cl.options.assets + "' is not a folder");

    std::string script;
    if (cl.script == "-") {
        // Streamed whole: a read error ends the text instead of throwing.
        std::ostringstream text;
        text << std::cin.rdbuf();
        script = text.str();
    } else {
        if (std::filesystem::is_directory(cl.script, ec))
            return badInput("'" + cl.script + "' is a folder, not a script");
        std::ifstream in(cl.script, std::ios::binary);
        if (!in) return badInput("cannot read the script '" + cl.script + "'");
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }

    // The script is checked whole before the game starts: a bad line runs nothing.
    std::vector<headless::Command> commands;
    if (!headless::ScriptParser::parseScript(script, commands, &error)) return badInput(error);

    headless::Simulator sim(cl.options);
    if (!sim.startup(&error)) {
        std::fprintf(stderr, "zumbalo-sim: %s\n", error.c_str());
        return sim.gameFailed() ? kGameFailed : kBadInput;
    }
    // On standard error, beside the trace: the trace holds only what the game does.
    std::fprintf(stderr, "zumbalo-sim: %s\n", sim.startReport().c_str());
    for (const headless::Command& c : commands) {
        if (!sim.execute(c, &error)) {
            std::fprintf(stderr, "zumbalo-sim: %s\n", error.c_str());
            return sim.gameFailed() ? kGameFailed : kBadInput;
        }
        if (sim.quitRequested()) break;
    }
    return 0;
}
