// zumbalo: the desktop game.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "-h" || a == "--help") {
            std::fputs(desktop::usage(), stdout);
            return 0;
        }
    }
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        std::fprintf(stderr, "zumbalo: %s\n%s", error.c_str(), desktop::usage());
        return 2;
    }
    return desktop::run(options);
}
