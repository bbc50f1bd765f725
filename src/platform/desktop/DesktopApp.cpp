// SPDX-License-Identifier: Apache-2.0
// The desktop shell: command line, SDL2 window and GLES2 context, input to touches and the back
// key, focus to pause and resume, and the frame loop with the real, clamped frame time.
#include "platform/desktop/DesktopApp.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "game/app/Children.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/FrameBench.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "platform/shell/Runtime.h"
#include "render/Renderer.h"

#ifndef ZB_DESKTOP_ASSETS
#define ZB_DESKTOP_ASSETS "assets"
#endif
// Where an installed game's data files are, from the folder of the installed program.
#ifndef ZB_INSTALLED_ASSETS
#define ZB_INSTALLED_ASSETS "../share/games/zumbalo"
#endif

namespace desktop {
namespace {

/// Seconds since this process started (the kernel's start time, to a clock tick).
double secondsSinceProcessStart() {
    // Every failure answers -1, so callers can tell it from a real duration.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Field 22, counted after the command name's closing parenthesis (field 2).
    const char* p = std::strrchr(buf, ')');
    // The last parenthesis is searched for because the command name may itself contain spaces and
    // parentheses.
    if (!p) return -1;
    // Each space passed starts the next field. The loop stops just after the twentieth space, on
    // the first digit of field 22, which from_chars needs because it skips no blanks.
    for (int field = 2; field < 22 && *p; ++p)
        if (*p == ' ') ++field;
    unsigned long long ticks = 0;
    if (std::from_chars(p, buf + n, ticks).ec != std::errc()) return -1;
    // Ticks count from boot: 12345 ticks at 100 per second is a start 123.45 s after boot. The
    // clock read below also counts from boot, suspended time included, so the two can be
    // subtracted.
    double start = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
}

// Finger ids start at 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;

// Only the first preferred locale is looked at, and its code is cut to two letters. No locale, or
// a code shorter than that, gives "en".
std::string systemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Copied before the list is freed, since the language string belongs to the list.
        std::string code = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (code.size() >= 2) return code.substr(0, 2);
    }
    return "en";
}

/// The window, its context and the state the event loop keeps between frames.
class Shell {
public:
    explicit Shell(const Options& o) : m_options(o) {}
    ~Shell();
    int run();

private:
    /// Opens the --trace file, if one was given, and sends the game's events to it.
    bool startTrace();
    bool open();
    void handle(const SDL_Event& e);
    void resized();
    void touch(engine::TouchPhase phase, int id, float x, float y);
    engine::Vec2 toFrame(float windowX, float windowY) const;
    /// Writes the running scene's picture, as on screen, to the --screenshot file.
    void saveScreenshot();
    int benchFrames();

    Options m_options;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    shell::Runtime m_runtime;
    shell::TraceWriter m_trace;
    bool m_quit = false;
    bool m_minimised = false;
    // True between a left press and its release; motion outside that span is not a touch.
    bool m_mouseDown = false;
    // SDL finger id to touch id, for the fingers now down.
    std::map<SDL_FingerID, int> m_fingers;
    int m_nextFinger = 1;
    // Drawable size in pixels, refreshed by resized(). It can exceed the window size on a
    // high-density display, and touches are given in these units.
    int m_pixelW = 0, m_pixelH = 0;
};

Shell::~Shell() {
    // The trace ends with the play: the tear-down's own writes are not in it.
    m_runtime.traceTo(nullptr);
    m_trace.close();
    // The game and its sound go before the window and SDL itself.
    m_runtime.tearDown();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool Shell::startTrace() {
    if (m_options.traceFile.empty()) return true;
    std::string error;
    if (!m_trace.open(m_options.traceFile, &error)) {
        std::fprintf(stderr, "zumbalo: %s\n", error.c_str());
        return false;
    }
    // From the start, as in the simulator: what loading the store logs is in it.
    m_runtime.traceTo(&m_trace);
    return true;
}

// On failure it prints the reason and returns false, leaving whatever was already created to the
// destructor.
bool Shell::open() {
    // EGL gives the same GLES2 path on X11, Wayland and the off-screen test server.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Stops SDL from making touch events out of the mouse and mouse events out of touches;
    // otherwise one press could reach the game twice under two ids.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zumbalo: cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    // These attributes only affect windows and contexts created afterwards, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Zumbalo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_options.windowWidth, m_options.windowHeight, flags);
    if (!m_window) {
        std::fprintf(stderr, "zumbalo: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        std::fprintf(stderr, "zumbalo: cannot create a GLES2 context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(1);
    return true;
}

int Shell::run() {
    if (!startTrace() || !open()) return 1;
    shell::Services services;
    services.audio = std::make_unique<audio::SdlMixerAudio>(32);
    services.text = std::make_unique<render::SdlTextRenderer>();
    services.host = std::make_unique<DesktopHost>([this] { m_quit = true; });
    services.writeBehind = true;
    m_runtime.install(std::move(services));
    m_runtime.setFolders({m_options.assets.empty() ? defaultAssetsDir() : m_options.assets,
                          m_options.dataDir.empty() ? defaultDataDir() : m_options.dataDir});
    if (m_options.child > 0) game::chooseChildAtStart(m_options.child);
    SDL_GL_GetDrawableSize(m_window, &m_pixelW, &m_pixelH);
    shell::Launch launch;
    launch.width = m_pixelW;
    launch.height = m_pixelH;
    launch.fit = m_options.keepShape ? game::ScreenFit::KeepShape : game::ScreenFit::Exact;
    launch.lang = m_options.lang.empty() ? systemLanguage() : m_options.lang;
    launch.seed = m_options.seed;
    launch.start = m_options.start;
    std::string error;
    if (!m_runtime.launch(launch, &error)) {
        std::fprintf(stderr, "zumbalo: %s%s\n", m_options.start.empty() ? "" : "--start: ", error.c_str());
        return 2;
    }
    engine::log("desktop: %s", m_runtime.startReport().c_str());
    auto* director = engine::Director::getInstance();

    if (!m_options.benchFrames.empty()) return benchFrames();

    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 startTicks = SDL_GetPerformanceCounter(), last = startTicks;
    while (!m_quit) {
        SDL_Event e;
        if (m_minimised) {
            // Nothing is visible: wait for the window to come back instead of spinning.
            if (SDL_WaitEventTimeout(&e, 100)) handle(e);
        }
        while (SDL_PollEvent(&e))
            handle(e);
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - startTicks) / static_cast<double>(freq);
        if (m_options.quitAfter > 0 && elapsed >= m_options.quitAfter) {
            // The picture of the frame on show, however long that frame took to draw.
            if (!m_options.screenshot.empty()) saveScreenshot();
            break;
        }
        auto dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        if (m_minimised) continue;
        // The desktop's frames are as long as the time between them: the trace names each, so
        // that the simulator can play the same run frame for frame (its `frame S` command).
        if (engine::trace::enabled()) engine::trace::emit("frame", {{"dt", dt}});
        m_runtime.frame(dt);
        // A reader following the trace sees each frame's lines when the frame is on show; they
        // are on file, so the memory does not keep them.
        m_trace.flush();
        m_trace.clearEvents();
        SDL_GL_SwapWindow(m_window);
        if (m_options.benchStartup && !director->isInTransition() && director->getRunningScene() &&
            engine::sceneDisplayName(director->getRunningScene()) == "Main_screen") {
            std::printf("bench-startup %.3f\n", secondsSinceProcessStart());
            std::fflush(stdout);
            break;
        }
        // Without vertical sync (a virtual display) hold the frame to the animation interval.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        double rest = director->getAnimationInterval() - spent;
        if (rest > 0.002) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    engine::log("desktop: %lu frames, last frame %d draw calls", director->getTotalFrames(),
                m_runtime.renderer()->getDrawCalls());
    return 0;
}

int Shell::benchFrames() {
    FrameBench bench;
    std::string error;
    if (!bench.load(m_options.benchFrames, error)) {
        std::fprintf(stderr, "zumbalo: %s\n", error.c_str());
        return 2;
    }
    // As fast as frames go: no vertical sync, and the window's own events (focus on a virtual
    // display) do not pause the run.
    SDL_GL_SetSwapInterval(0);
    auto* director = engine::Director::getInstance();
    auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; !bench.done(frame) && !m_quit; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) m_quit = true;
        bench.before(frame, [&](bool down, float x, float y) {
            touch(down ? engine::TouchPhase::Began : engine::TouchPhase::Ended, kMouseTouchId,
                  x * static_cast<float>(m_pixelW) / 1024.0f,
                  (768.0f - y) * static_cast<float>(m_pixelH) / 768.0f);
        });
        Uint64 t0 = SDL_GetPerformanceCounter();
        m_runtime.frame(1.0f / 60.0f);
        glFinish();
        engine::Scene* scene = director->getRunningScene();
        bench.took(frame, static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1e6 / freq,
                   scene ? engine::sceneDisplayName(scene) : "");
        SDL_GL_SwapWindow(m_window);
    }
    std::fputs(bench.report().c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

void Shell::resized() {
    SDL_GL_GetDrawableSize(m_window, &m_pixelW, &m_pixelH);
    m_runtime.resize(m_pixelW, m_pixelH);
}

// Mouse events use window units, which differ from pixels on a high-density display: with an
// 800-wide window and a 1600-wide drawable, x = 400 becomes 800. The lower bound of 1 prevents a
// division by zero.
engine::Vec2 Shell::toFrame(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return {windowX * static_cast<float>(m_pixelW) / static_cast<float>(std::max(1, ww)),
            windowY * static_cast<float>(m_pixelH) / static_cast<float>(std::max(1, wh))};
}

void Shell::touch(engine::TouchPhase phase, int id, float x, float y) {
    m_runtime.touches(phase, {{id, {x, y}}});
}

void Shell::saveScreenshot() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    std::vector<unsigned char> rgba;
    if (scene &&
        m_runtime.renderer()->paint({static_cast<engine::Node*>(scene)}, m_pixelW, m_pixelH,
                                    director->getDesignArea(), rgba) &&
        engine::RenderTexture::writePng(m_options.screenshot, m_pixelW, m_pixelH, rgba))
        engine::log("desktop: screenshot written to %s", m_options.screenshot.c_str());
    else
        engine::log("desktop: no screenshot written to %s", m_options.screenshot.c_str());
}

void Shell::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_runtime.setPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_runtime.setPaused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            m_runtime.setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (m_minimised) {
                m_minimised = false;
                m_runtime.setPaused(false);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !m_mouseDown) {
            m_mouseDown = true;
            auto p = toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            touch(engine::TouchPhase::Began, kMouseTouchId, p.x, p.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
            auto p = toFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            touch(engine::TouchPhase::Moved, kMouseTouchId, p.x, p.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
            m_mouseDown = false;
            auto p = toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            touch(engine::TouchPhase::Ended, kMouseTouchId, p.x, p.y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are fractions of the window.
        float x = e.tfinger.x * static_cast<float>(m_pixelW), y = e.tfinger.y * static_cast<float>(m_pixelH);
        auto it = m_fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (it != m_fingers.end()) break;
            int id = m_nextFinger++;
            m_fingers[e.tfinger.fingerId] = id;
            touch(engine::TouchPhase::Began, id, x, y);
        } else if (it != m_fingers.end()) {
            bool up = e.type == SDL_FINGERUP;
            touch(up ? engine::TouchPhase::Ended : engine::TouchPhase::Moved, it->second, x, y);
            if (up) m_fingers.erase(it);
        }
        break;
    }
    case SDL_KEYDOWN: {
        // Shift+Tab steps back: the one key the table names with its modifier.
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (name == "Tab" && (e.key.keysym.mod & KMOD_SHIFT) != 0) name = "Shift+Tab";
        m_runtime.keyNamed(shell::KeySource::Desktop, name, e.key.repeat != 0);
        break;
    }
    default:
        break;
    }
}

} // namespace

std::string usage() {
    return shell::usage(shell::Program::Game);
}

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    return shell::parseCommandLine(shell::Program::Game, argc, argv, out, error);
}

std::string defaultAssetsDir() {
    // An installed game (games/zumbalo beside share/games/zumbalo) reads the data files from
    // beside itself, wherever the prefix is; a game run from its build folder reads the build's.
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = program.parent_path() / ZB_INSTALLED_ASSETS;
        if (std::filesystem::is_regular_file(installed / "MANIFEST.json", ec))
            return installed.lexically_normal().string();
    }
    return ZB_DESKTOP_ASSETS;
}

// An XDG_DATA_HOME of /data gives /data/zumbalo; otherwise a HOME of /home/me gives
// /home/me/.local/share/zumbalo. Empty variables count as unset, and without either the path
// starts at the current directory. Nothing is created here.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/zumbalo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zumbalo";
}

// The shell lives only for this call, so its destructor tears everything down on each way out of
// run(), early failures included.
int run(const Options& options) {
    Shell shell(options);
    return shell.run();
}

} // namespace desktop
