// SPDX-License-Identifier: Apache-2.0
#include "platform/shell/Runtime.h"

#include <algorithm>
#include <thread>

#include <nlohmann/json.hpp>

#include "audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/store/UserDefault.h"
#include "game/app/ScreenRegistry.h"
#include "host/HostBridge.h"
#include "platform/shell/Allocator.h"
#include "render/Renderer.h"
#include "render/TextRenderer.h"

namespace shell {

std::string unknownScreenMessage(const std::string& name) {
    std::string known;
    for (const std::string& n : game::screenNames())
        known += (known.empty() ? "" : ", ") + n;
    return "unknown screen '" + name + "'" +
           (known.empty() ? std::string(" (no screen is registered)") : " (known: " + known + ")");
}

Runtime::~Runtime() {
    tearDown();
}

void Runtime::install(Services services) {
    if (services.audio) {
        audio::setEngine(std::move(services.audio));
        m_installedAudio = true;
    }
    if (services.text) {
        render::setTextRenderer(std::move(services.text));
        m_installedText = !services.keepTextAfterTearDown;
    }
    if (services.host) {
        host::setBridge(std::move(services.host));
        m_installedHost = true;
    }
    m_packagedFiles = std::move(services.packagedFiles);
    engine::UserDefault::setWriteBehind(services.writeBehind);
}

void Runtime::setFolders(const Folders& folders) {
    // The packaged layer serves names; a folder's paths are the operating system's. Without a
    // layer of the shell's the one in use stays (a test's faulty layer).
    if (m_packagedFiles) {
        const bool byName = folders.assets.empty();
        if (byName)
            engine::setFileSystem(m_packagedFiles.get());
        else if (m_filesInstalled)
            engine::setFileSystem(nullptr);
        m_filesInstalled = byName;
    }
    auto& files = engine::FileUtils::getInstance();
    files.setAssetRoot(folders.assets);
    files.setWritablePath(folders.writable);
}

bool Runtime::launch(const Launch& l, std::string* error) {
    if (m_launched) return true;
    if (!l.lang.empty()) engine::Application::setCurrentLanguageCode(l.lang);
    engine::seedRandom(l.seed);
    engine::setClockDate(l.date);
    if (l.fit) game::setScreenFit(*l.fit);
    // Every game may draw pictures: on its surface, or off screen (the simulator's shots and the
    // share picture).
    setAllocatorForPictures();
    auto* director = engine::Director::getInstance();
    if (l.drawsToSurface) {
        // The renderer draws the running scene and, as the off-screen painter, the share picture.
        m_renderer = std::make_unique<render::Renderer>();
        m_renderer->ensureGL();
        director->setRenderer(m_renderer.get());
        engine::setOffscreenPainter(m_renderer.get());
    }
    m_launched = true;
    surfaceRecreated(l.width, l.height);
    if (!director->getRunningScene()) {
        if (error) *error = "the game did not start: no scene is running after start-up";
        return false;
    }
    if (!l.start.empty() && !startScreen(l.start, error)) return false;
    const unsigned long frames = director->getTotalFrames();
    m_startReport = "started on " + runningScreen() + " after " + std::to_string(frames) +
                    (frames == 1 ? " frame" : " frames");
    return true;
}

bool Runtime::startScreen(const std::string& name, std::string* error) {
    engine::Scene* scene = game::makeScreen(name);
    if (!scene) {
        if (error) *error = unknownScreenMessage(name);
        return false;
    }
    // The replacement takes effect in a frame's scene-change step; a zero-length frame applies
    // it at once without moving the game clock.
    auto* director = engine::Director::getInstance();
    director->replaceScene(scene);
    director->mainLoop(0.0f);
    return true;
}

void Runtime::surfaceRecreated(int width, int height) {
    if (!m_launched) return;
    if (m_renderer) m_renderer->setViewportSize(width, height);
    // The first call builds the game and launches it; a later one only reloads the GL state.
    game::rendererStarted(width, height);
    resize(width, height);
}

void Runtime::resize(int width, int height) {
    if (!m_launched || width <= 0 || height <= 0) return;
    if (m_renderer) m_renderer->setViewportSize(width, height);
    // The design area follows the surface: stretched (exact fit) or kept in shape and centred.
    if (auto* view = engine::Director::getInstance()->getOpenGLView())
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void Runtime::frame(float seconds) {
    if (!m_launched) return;
    // A finger's tap is down for a frame at least: a press lifts before the second frame.
    if (m_pressHeld && m_pressFrameRan) {
        touches(engine::TouchPhase::Ended, {{kKeyFinger, *m_pressHeld}});
        m_pressHeld.reset();
    }
    engine::Director::getInstance()->mainLoop(std::clamp(seconds, 0.0f, kMaxFrameTime));
    m_pressFrameRan = m_pressHeld.has_value();
    m_highlight.update();
    m_highlight.scan(std::clamp(seconds, 0.0f, kMaxFrameTime));
    traceHighlight();
}

void Runtime::setPaused(bool paused) {
    if (!m_launched || paused == m_paused) return;
    m_paused = paused;
    if (paused)
        game::hostPaused();
    else
        game::hostResumed();
}

void Runtime::touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points) {
    if (m_launched && !points.empty())
        engine::Director::getInstance()->getTouchDispatcher()->handleTouches(phase, points);
}

bool Runtime::keyNamed(KeySource source, std::string_view name, bool repeat) {
    const std::optional<Key> key = keyFor(source, name);
    if (!key || !keyDown(*key, repeat)) return false;
    if (engine::trace::enabled()) {
        const engine::Node* on = m_highlight.current();
        nlohmann::json fields = {{"name", name}, {"highlight", on ? on->getName() : ""}};
        if (repeat) fields["repeat"] = true;
        engine::trace::emit("key", std::move(fields));
    }
    return true;
}

bool Runtime::keyDown(Key key, bool repeat) {
    if (!m_launched) return false;
    const bool taken = handleKey(key, repeat);
    traceHighlight();
    return taken;
}

bool Runtime::handleKey(Key key, bool repeat) {
    switch (key) {
    case Key::Back:
        if (!repeat) engine::Director::getInstance()->getTouchDispatcher()->handleBackKey();
        return true;
    case Key::Press:
        if (!repeat) press();
        return true;
    case Key::Left:
        move(game::HighlightMove::Left, repeat);
        return true;
    case Key::Right:
        move(game::HighlightMove::Right, repeat);
        return true;
    case Key::Up:
        move(game::HighlightMove::Up, repeat);
        return true;
    case Key::Down:
        move(game::HighlightMove::Down, repeat);
        return true;
    case Key::Next:
        move(game::HighlightMove::Next, repeat);
        return true;
    case Key::Previous:
        move(game::HighlightMove::Previous, repeat);
        return true;
    }
    return false;
}

void Runtime::move(game::HighlightMove where, bool repeat) {
    if (!repeat) m_highlight.move(where);
}

void Runtime::press() {
    // A press while the last one's finger is still down (two presses in one frame) counts once.
    if (m_pressHeld || !m_highlight.pressCounts()) return;
    std::optional<engine::Vec2> point = m_highlight.pressPoint();
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!point || !view) return;
    // Traced before the finger comes down, so that what the tap does follows it in the trace.
    if (engine::trace::enabled()) {
        const engine::Node* on = m_highlight.current();
        engine::trace::emit("press", {{"x", point->x}, {"y", point->y}, {"on", on ? on->getName() : ""}});
    }
    m_pressHeld = view->designToWindow(*point);
    m_pressFrameRan = false;
    touches(engine::TouchPhase::Began, {{kKeyFinger, *m_pressHeld}});
}

void Runtime::traceHighlight() {
    engine::Node* on = m_highlight.current();
    if (on == m_tracedHighlight.get()) return;
    m_tracedHighlight = on;
    if (engine::trace::enabled()) engine::trace::emit("highlight", {{"on", on ? on->getName() : ""}});
}

void Runtime::traceTo(TraceWriter* writer, std::function<bool(std::string_view ev)> skip) {
    if (!writer) {
        engine::trace::setSink({});
        return;
    }
    // The sink runs under the trace's lock, on any thread. The director's clock is the game
    // thread's: an event from another (the store's background writer logging a failure) gets
    // the time last read on the game thread.
    engine::trace::setSink([this, writer, skip = std::move(skip), gameThread = std::this_thread::get_id(),
                            last = 0.0](std::string_view ev, const nlohmann::json& fields) mutable {
        if (skip && skip(ev)) return;
        if (std::this_thread::get_id() == gameThread) last = gameTime();
        writer->record(last, ev, fields);
    });
}

double Runtime::gameTime() const {
    engine::Director* d = engine::Director::existingInstance();
    return d ? d->getTotalTime() : 0.0;
}

std::string Runtime::runningScreen() const {
    engine::Director* d = engine::Director::existingInstance();
    engine::Scene* scene = d ? d->getRunningScene() : nullptr;
    return scene ? engine::sceneDisplayName(scene) : "";
}

void Runtime::tearDown() {
    // The game's objects reference the renderer and the services: the game goes first.
    m_highlight.reset();
    m_tracedHighlight = nullptr;
    m_pressHeld.reset();
    if (m_launched) game::endGameAndResetState();
    m_launched = false;
    m_paused = false;
    m_startReport.clear();
    // The store's background writer may still use the file layer.
    engine::UserDefault::waitForWrites();
    if (m_filesInstalled) engine::setFileSystem(nullptr);
    m_filesInstalled = false;
    m_packagedFiles.reset();
    if (m_renderer && engine::getOffscreenPainter() == m_renderer.get()) engine::setOffscreenPainter(nullptr);
    m_renderer.reset();
    if (m_installedAudio) audio::setEngine(nullptr);
    if (m_installedText) render::setTextRenderer(nullptr);
    if (m_installedHost) host::setBridge(nullptr);
    m_installedAudio = m_installedText = m_installedHost = false;
}

} // namespace shell
