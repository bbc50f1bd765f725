// The desktop game: an SDL2 window with a GLES2 context running the game's frame loop.
#pragma once

#include <string>
#include <vector>

namespace desktop {

/// What the command line chose.
struct Options {
    int windowWidth = 1024, windowHeight = 768;
    bool fullscreen = false;
    std::string lang;          // empty: the system's preferred language
    std::string dataDir;       // empty: $XDG_DATA_HOME/zumbalo or ~/.local/share/zumbalo
    std::string assets;        // empty: the assets folder of the build
    std::string start;         // a screen to show at once instead of the splash
    double quitAfter = 0;      // seconds; 0 runs until the window closes
    std::string screenshot;    // with quitAfter: the last frame is saved here as a PNG
    bool benchStartup = false; // print the time from process start to the first title frame, quit
};

/// Parses the arguments after the program name; false with `error` set for a bad one.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The usage text.
const char* usage();
/// The default writable folder.
std::string defaultDataDir();
/// Opens the window and runs the game until it closes; the process's exit status.
int run(const Options& options);

} // namespace desktop
