// SPDX-License-Identifier: Apache-2.0
// The functions the page's host script calls (exported from the WebAssembly module with a C
// name). Everything runs on the page's one thread. The browser tests' build adds a few more
// (tests/web/native), which the page a school serves does not carry.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "game/app/AppEntry.h"
#include "platform/web/WebShell.h"

namespace {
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

} // extern "C"
