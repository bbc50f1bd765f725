// SPDX-License-Identifier: Apache-2.0
// The one runtime every shell runs the game through: the desktop game, the simulator, the
// Android library and the page. A shell says where its window, sound, text and files come
// from; the runtime installs them, launches the game on a named screen, and hands it sizes,
// frames, pauses, touches and keys the same way in every shell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/base/FileSystem.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/app/AppEntry.h"
#include "game/app/KeyHighlight.h"
#include "host/HostBridge.h"
#include "platform/shell/Keys.h"
#include "platform/shell/TraceWriter.h"
#include "render/Renderer.h"
#include "render/TextRenderer.h"

namespace shell {

/// What a shell hands over. Each service is owned by the runtime from install() until
/// tearDown(), which takes down what it installed; a service left null keeps what the process
/// has installed (silent sound, the host that records, no text service or the one installed).
struct Services {
    std::unique_ptr<audio::AudioEngine> audio;
    std::unique_ptr<render::TextRenderer> text;
    std::unique_ptr<host::HostBridge> host;
    /// The shell's own file layer for data files read by name (the page's fetched files, the
    /// Android host's package): installed while the asset folder is "", the operating
    /// system's otherwise.
    std::unique_ptr<engine::FileSystem> packagedFiles;
    /// The text service stays installed after tearDown() (the simulator: its fonts load once a
    /// process, and a test process runs many games).
    bool keepTextAfterTearDown = false;
    /// Store flushes are written off the frame (an fsync can take longer than a frame).
    bool writeBehind = false;
};

/// Where the game's files are: the data files ("": read by name) and the writable folder.
struct Folders {
    std::string assets;
    std::string writable;
};

/// How the game is launched.
struct Launch {
    int width = 1024, height = 768; // the surface in pixels
    /// How the design area fills the surface; none keeps what the host chose (game::setScreenFit).
    std::optional<game::ScreenFit> fit;
    std::string lang;           // the device language; "" keeps the current one
    uint32_t seed = 1;          // the game's random source
    int date = 0;               // YYYYMMDD the engine's clock gives; 0: the real date
    std::string start;          // a screen shown at once instead of the splash; "" for none
    bool drawsToSurface = true; // the runtime's renderer draws into the current GL context
};

/// The longest frame the game is told about: a process that stalled does not jump ahead.
inline constexpr float kMaxFrameTime = 1.0f / 15.0f;

/// The one game of a process: the runtime drives the engine's globals, so only one is alive.
class Runtime {
public:
    Runtime() = default;
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Installs the shell's services (see Services for who owns what).
    void install(Services services);
    /// Sets the data and writable folders and the file layer that reads them.
    void setFolders(const Folders& folders);
    /// Launches the game: language, random source, clock, fit, the renderer, the game's start
    /// and then the start screen, applied by a zero-length frame that does not move the game
    /// clock. False, with the reason in `error`, when the start screen is unknown (the game then
    /// runs its splash) or the game has no scene after its start.
    bool launch(const Launch& launch, std::string* error);
    /// Replaces the running scene with screen `name`'s at once, by a zero-length frame; false,
    /// with unknownScreenMessage() in `error`, when no such screen is registered.
    bool startScreen(const std::string& name, std::string* error);
    /// The GL context was made again (everything on the GPU is gone) at `width` x `height`.
    void surfaceRecreated(int width, int height);
    /// The surface changed size (pixels): the viewport and the window the touches are mapped in.
    void resize(int width, int height);
    /// Runs and draws one frame of `seconds`, clamped to 0..kMaxFrameTime.
    void frame(float seconds);
    /// The host went to the background (true) or came back (false); a repeat changes nothing.
    void setPaused(bool paused);
    /// One report of fingers in surface pixels (origin top left).
    void touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points);
    /// A key went down. True when the key is the game's (the shell then keeps it from its
    /// platform), also for a held key's repeats, which the game ignores. The arrows and Tab move
    /// the highlight over what can be tapped; Press taps the highlighted thing as a finger
    /// does: down now at a point inside it and outside every other tap target, up after one
    /// frame, before the second runs; the press is traced as `press` {x, y: the design point,
    /// on: the highlighted thing's name} before the finger comes down.
    bool keyDown(Key key, bool repeat = false);
    /// A key the shell names its own way (keyFor): false when it is none of the game's. Else as
    /// keyDown, and the key is traced as `key` {name, highlight: what the highlight is on after
    /// it; repeat: true for a held key's repeat}.
    bool keyNamed(KeySource source, std::string_view name, bool repeat = false);
    /// The keyboard's highlight (null target until a key is used).
    const game::KeyHighlight& highlight() const { return m_highlight; }
    /// True while a Press's finger is down (it lifts before the next frame runs).
    bool pressDown() const { return m_pressHeld.has_value(); }
    /// Ends the game and takes down what install() put up; the store's writes are finished.
    void tearDown();
    /// Sends every trace event (engine::trace) to `writer`, at the game clock's time, but the
    /// events `skip` says true for; null stops the trace. While a trace runs, the highlight
    /// going onto another thing (by a key, a scan step or a screen's change) is traced as
    /// `highlight` {on: its name, "" for nothing}.
    void traceTo(TraceWriter* writer, std::function<bool(std::string_view ev)> skip = {});
    /// Seconds of game time since the launch (the director's clock; 0 before it).
    double gameTime() const;

    bool launched() const { return m_launched; }
    /// The renderer drawing into the surface, or null (none, or not launched yet).
    render::Renderer* renderer() const { return m_renderer.get(); }
    /// The running screen's name ("" while none runs).
    std::string runningScreen() const;
    /// "started on SCREEN after N frames": what launch() started, in the same words in every
    /// shell (each writes it where it writes its lines); "" before a launch.
    const std::string& startReport() const { return m_startReport; }

private:
    /// What keyDown does with the key, before the highlight is traced.
    bool handleKey(Key key, bool repeat);
    void move(game::HighlightMove where, bool repeat);
    void press();
    /// Traces `highlight` when the highlight is on another thing than the one last traced.
    void traceHighlight();

    bool m_launched = false;
    bool m_paused = false;
    std::string m_startReport;
    bool m_installedAudio = false, m_installedText = false, m_installedHost = false;
    std::unique_ptr<engine::FileSystem> m_packagedFiles;
    bool m_filesInstalled = false;
    std::unique_ptr<render::Renderer> m_renderer;
    game::KeyHighlight m_highlight;
    /// The window point of a Press's touch, lifted before the next frame.
    std::optional<engine::Vec2> m_pressHeld;
    bool m_pressFrameRan = false;                   ///< a frame has run since the press went down
    engine::RefPtr<engine::Node> m_tracedHighlight; ///< what the last `highlight` line named
};

/// The finger id a Press's touch goes by, above any platform's own.
inline constexpr int kKeyFinger = 1 << 20;

/// "unknown screen 'NAME' (known: A, B, ...)": the same words in every shell.
std::string unknownScreenMessage(const std::string& name);

} // namespace shell
