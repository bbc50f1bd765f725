// The functions the page's host script calls (exported from the WebAssembly module with a C
// name). Everything runs on the page's one thread.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/AppEntry.h"
#include "platform/headless/Dump.h"
#include "platform/web/WebShell.h"

namespace {
std::string g_answer; // the text a string-returning call hands back, valid until the next call

const char* answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}
std::string text(const char* s) {
    return s ? s : "";
}
} // namespace

extern "C" {

/// Launches the game on the canvas "#game"; 1 when it runs.
EMSCRIPTEN_KEEPALIVE int zb_start(int width, int height, const char* writable, const char* lang,
                                  unsigned seed, const char* start, int keepShape) {
    web::StartOptions o;
    o.width = width;
    o.height = height;
    o.writable = text(writable);
    o.lang = text(lang);
    o.seed = seed;
    o.start = text(start);
    o.keepShape = keepShape != 0;
    return web::WebShell::shared().start(o) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zb_resize(int width, int height) {
    web::WebShell::shared().resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void zb_frame(float dt) {
    web::WebShell::shared().frame(dt);
}

/// One report of `count` fingers: phase 0 began, 1 moved, 2 ended, 3 cancelled; points in canvas
/// pixels, origin top left.
EMSCRIPTEN_KEEPALIVE void zb_touches(int phase, int count, const int* ids, const float* xs, const float* ys) {
    if (phase < 0 || phase > 3 || count <= 0 || !ids || !xs || !ys) return;
    std::vector<engine::TouchPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({ids[i], {xs[i], ys[i]}});
    web::WebShell::shared().touches(static_cast<engine::TouchPhase>(phase), points);
}

/// A key went down: `key` is the browser's KeyboardEvent.key, `repeat` 1 for a held key's
/// repeats. 1 when the key is the game's (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int zb_key(const char* key, int repeat) {
    return web::WebShell::shared().keyDown(text(key), repeat != 0) ? 1 : 0;
}

/// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void zb_back() {
    web::WebShell::shared().backKey();
}

/// The tab was hidden (1) or shown (0).
EMSCRIPTEN_KEEPALIVE void zb_hidden(int hidden) {
    web::WebShell::shared().setHidden(hidden != 0);
}

/// The share picture was offered (the host's share finished).
EMSCRIPTEN_KEEPALIVE void zb_share_done() {
    if (web::WebShell::shared().started()) game::nativeSaveShareCallback();
}

// --- for the page's test options -----------------------------------------------------------

/// The running scene's tree below the node at `path` ("" for the scene) as the simulator's dump
/// writes it, JSON; "null" when there is no such node.
EMSCRIPTEN_KEEPALIVE const char* zb_dump(const char* path) {
    auto* director = engine::Director::existingInstance();
    engine::Node* root = director ? static_cast<engine::Node*>(director->getRunningScene()) : nullptr;
    std::string p = text(path);
    engine::Node* node = p.empty() ? root : headless::findNode(root, p);
    return answer(headless::dumpNode(node).dump());
}

/// A design point (origin bottom left) as a canvas pixel (origin top left): "[x,y]".
EMSCRIPTEN_KEEPALIVE const char* zb_design_to_canvas(float x, float y) {
    auto* director = engine::Director::existingInstance();
    engine::GLView* view = director ? director->getOpenGLView() : nullptr;
    if (!view) return answer("null");
    engine::Vec2 p = view->designToWindow({x, y});
    return answer("[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]");
}

/// The running scene's name ("" while none runs).
EMSCRIPTEN_KEEPALIVE const char* zb_scene_name() {
    auto* director = engine::Director::existingInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    return answer(scene ? engine::sceneDisplayName(scene) : "");
}

/// 1 while a transition between two screens runs.
EMSCRIPTEN_KEEPALIVE int zb_in_transition() {
    auto* director = engine::Director::existingInstance();
    return director && director->isInTransition() ? 1 : 0;
}

/// A stored whole number, as the game reads it (a child's key from the current child's store).
EMSCRIPTEN_KEEPALIVE int zb_stored_integer(const char* key) {
    const std::string name = text(key);
    return game::storeFor(name).getIntegerForKey(name.c_str(), 0);
}

} // extern "C"
