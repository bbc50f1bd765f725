// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the simulator's script parser. Whatever it accepts stays within its limits, and
// a whole script parses the same as its lines one by one.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/headless/ScriptParser.h"

using headless::ScriptParser;

namespace {
// Aborts in every build, where assert would vanish under NDEBUG, so a broken rule always ends the
// run as a crash.
void require(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    std::vector<headless::Command> commands;
    std::string error;
    bool ok = ScriptParser::parseScript(text, commands, &error);
    // rfind with position 0 tests only the start of the message: a refused script must name a
    // line. The limits below are then checked even after a refusal, on whatever commands were left
    // in the vector.
    require(ok || error.rfind("line ", 0) == 0);
    for (const headless::Command& c : commands) {
        require(c.frames >= 0 && c.frames <= ScriptParser::kMaxFrames);
        require(std::isfinite(c.x) && std::isfinite(c.y));
        require(std::fabs(c.x) <= ScriptParser::kMaxCoordinate &&
                std::fabs(c.y) <= ScriptParser::kMaxCoordinate);
        require(c.values.size() <= ScriptParser::kMaxRandValues);
        require(c.finger >= 0 && c.finger <= ScriptParser::kMaxFinger);
        require(c.fingers.size() <= ScriptParser::kMaxFingers);
        require(c.count <= ScriptParser::kMaxMonkeyEvents);
    }
    // Line by line gives the same commands.
    size_t pos = 0, next = 0;
    int line = 0;
    while (ok && pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        headless::ParseResult r =
            ScriptParser::parseLine(std::string_view(text).substr(pos, end - pos), ++line);
        require(r.ok);
        // Lines of kind None have no entry in commands, so next can lag behind line, which counts
        // every line.
        if (r.command.kind != headless::CommandKind::None) {
            require(next < commands.size() && commands[next].kind == r.command.kind &&
                    commands[next].line == line && commands[next].name == r.command.name);
            ++next;
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
    // Catches surplus commands that no single line produced.
    require(!ok || next == commands.size());
    return 0;
}
