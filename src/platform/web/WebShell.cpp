// The page's game: one WebGL 1 context (GLES2 for the renderer), the frame loop the page drives.
#include "platform/web/WebShell.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/RenderTexture.h"
#include "game/app/AppEntry.h"
#include "game/app/ScreenRegistry.h"
#include "host/HostBridge.h"
#include "engine/store/UserDefault.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebText.h"
#include "render/Renderer.h"

namespace web {
namespace {
// The longest frame the game is told about, as on the desktop: a tab that stalled does not jump.
constexpr float kMaxFrameTime = 1.0f / 15.0f;
} // namespace

WebShell& WebShell::shared() {
    static WebShell shell;
    return shell;
}

bool WebShell::start(const StartOptions& o) {
    if (m_started) return true;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    m_context = emscripten_webgl_create_context("#game", &attrs);
    if (m_context <= 0) {
        engine::log("web: the browser gives no WebGL context (%d)", m_context);
        return false;
    }
    emscripten_webgl_make_context_current(m_context);

    auto& files = engine::FileUtils::getInstance();
    files.setAssetRoot("");
    files.setWritablePath(o.writable);
    // The layer lives as long as the page: the store reads and writes through it to the end.
    static WebFileSystem pageFiles(files.getWritablePath(), engine::UserDefault::kFileName);
    engine::setFileSystem(&pageFiles);
    render::setTextRenderer(std::make_unique<WebText>());
    engine::Application::setCurrentLanguageCode(o.lang.empty() ? "en" : o.lang);
    engine::seedRandom(o.seed);
    audio::setEngine(std::make_unique<WebAudio>());
    host::setBridge(std::make_unique<WebHost>());

    m_renderer = std::make_unique<render::Renderer>();
    auto* director = engine::Director::getInstance();
    director->setRenderer(m_renderer.get());
    engine::setOffscreenPainter(m_renderer.get());
    m_renderer->setViewportSize(o.width, o.height);
    // A browser window is rarely 4:3: the page keeps the picture's shape unless asked not to.
    game::setScreenFit(o.keepShape ? game::ScreenFit::KeepShape : game::ScreenFit::Exact);
    game::rendererStarted(o.width, o.height);
    resize(o.width, o.height);

    if (!o.start.empty()) {
        engine::Scene* scene = game::makeScreen(o.start);
        if (!scene) {
            engine::log("web: unknown start screen '%s'", o.start.c_str());
            return false;
        }
        // As in the simulator: a zero-length frame applies the change without moving the clock.
        director->replaceScene(scene);
        director->mainLoop(0.0f);
    }
    m_started = true;
    return true;
}

void WebShell::resize(int width, int height) {
    if (!m_renderer || width <= 0 || height <= 0) return;
    m_renderer->setViewportSize(width, height);
    if (auto* view = engine::Director::getInstance()->getOpenGLView())
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void WebShell::frame(float dt) {
    if (!m_started || m_hidden) return;
    emscripten_webgl_make_context_current(m_context);
    engine::Director::getInstance()->mainLoop(std::clamp(dt, 0.0f, kMaxFrameTime));
}

void WebShell::touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points) {
    if (m_started && !points.empty())
        engine::Director::getInstance()->getTouchDispatcher()->handleTouches(phase, points);
}

void WebShell::backKey() {
    if (m_started) engine::Director::getInstance()->getTouchDispatcher()->handleBackKey();
}

void WebShell::setHidden(bool hidden) {
    if (!m_started || hidden == m_hidden) return;
    m_hidden = hidden;
    if (hidden)
        game::hostPaused();
    else
        game::hostResumed();
}

} // namespace web
