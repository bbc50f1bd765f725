// SPDX-License-Identifier: Apache-2.0
// What the browser tests read from the game, exported only by the tests' build of the page
// (zumbalo-web-test): node positions through the simulator's own dump code, the running scene,
// stored values. Everything runs on the page's one thread.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "platform/headless/Dump.h"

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

/// The game clock: the seconds of the frames run, as the simulator's trace times its events.
EMSCRIPTEN_KEEPALIVE double zb_game_seconds() {
    auto* director = engine::Director::existingInstance();
    return director ? director->getTotalTime() : 0;
}

/// A stored whole number, as the game reads it (a child's key from the current child's store).
EMSCRIPTEN_KEEPALIVE int zb_stored_integer(const char* key) {
    const std::string name = text(key);
    return game::storeFor(name).getIntegerForKey(name.c_str(), 0);
}

} // extern "C"
