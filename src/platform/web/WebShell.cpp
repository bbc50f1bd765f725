// SPDX-License-Identifier: Apache-2.0
// The page's game: one WebGL 1 context (GLES2 for the renderer), the frame loop the page drives.
#include "platform/web/WebShell.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebText.h"

namespace web {

WebShell& WebShell::shared() {
    static WebShell shell;
    return shell;
}

bool WebShell::start(const StartOptions& o) {
    if (m_runtime.launched()) return true;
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

    // The data files are the ones the page fetched, read by name; the writable folder is in
    // memory and the browser's storage.
    std::string writable = o.writable.empty() ? "./" : o.writable;
    if (writable.back() != '/') writable += '/';
    shell::Services services;
    services.audio = std::make_unique<WebAudio>();
    services.text = std::make_unique<WebText>();
    services.host = std::make_unique<WebHost>();
    services.packagedFiles = std::make_unique<WebFileSystem>(writable, engine::UserDefault::kFileName);
    m_runtime.install(std::move(services));
    m_runtime.setFolders({"", o.writable});

    shell::Launch launch;
    launch.width = o.width;
    launch.height = o.height;
    // A browser window is rarely 4:3: the page keeps the picture's shape unless asked not to.
    launch.fit = o.keepShape ? game::ScreenFit::KeepShape : game::ScreenFit::Exact;
    launch.lang = o.lang.empty() ? "en" : o.lang;
    launch.seed = o.seed;
    launch.start = o.start;
    std::string error;
    if (!m_runtime.launch(launch, &error)) {
        // Straight to the page's console, where the page's own lines go.
        emscripten_log(EM_LOG_CONSOLE, "web: start: %s", error.c_str());
        return false;
    }
    emscripten_log(EM_LOG_CONSOLE, "web: %s", m_runtime.startReport().c_str());
    return true;
}

void WebShell::resize(int width, int height) {
    m_runtime.resize(width, height);
}

void WebShell::frame(float dt) {
    if (!m_runtime.launched() || m_hidden) return;
    emscripten_webgl_make_context_current(m_context);
    m_runtime.frame(dt);
}

void WebShell::touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points) {
    m_runtime.touches(phase, points);
}

bool WebShell::keyDown(const std::string& key, bool repeat) {
    return m_runtime.keyNamed(shell::KeySource::Page, key, repeat);
}

void WebShell::backKey() {
    m_runtime.keyDown(shell::Key::Back);
}

void WebShell::setHidden(bool hidden) {
    if (!m_runtime.launched() || hidden == m_hidden) return;
    m_hidden = hidden;
    m_runtime.setPaused(hidden);
}

} // namespace web
