#include "platform/headless/CommandLine.h"

#include "platform/shell/CommandLineOptions.h"

namespace headless {

std::string usage() {
    return shell::usage(shell::Program::Simulator);
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error) {
    shell::Choices c;
    std::string message;
    if (!shell::parseCommandLine(shell::Program::Simulator, argc, argv, c, message)) {
        if (error) *error = message;
        return false;
    }
    Options& o = out.options;
    o.seed = c.seed;
    o.windowWidth = c.windowWidth;
    o.windowHeight = c.windowHeight;
    o.keepShape = c.keepShape;
    if (!c.lang.empty()) o.lang = c.lang;
    o.dataDir = c.dataDir;
    o.sets = c.sets;
    o.assets = c.assets;
    o.start = c.start;
    o.child = c.child;
    o.traceFile = c.traceFile;
    o.date = c.date;
    out.script = c.script;
    out.help = c.help;
    out.version = c.version;
    return true;
}

} // namespace headless
