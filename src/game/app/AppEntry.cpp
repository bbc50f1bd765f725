// SPDX-License-Identifier: Apache-2.0
#include "game/app/AppEntry.h"

#include <memory>

#include "engine/base/Notification.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/TextureCache.h"
#include "engine/store/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"

namespace game {
namespace {
std::unique_ptr<GameApp> g_app;
ScreenFit g_fit = ScreenFit::Exact;
} // namespace

void setScreenFit(ScreenFit fit) {
    g_fit = fit;
}
ScreenFit screenFit() {
    return g_fit;
}
bool parseScreenFit(const std::string& text, ScreenFit& out) {
    if (text == "exact") {
        out = ScreenFit::Exact;
        return true;
    }
    if (text == "keep-shape") {
        out = ScreenFit::KeepShape;
        return true;
    }
    return false;
}

void rendererStarted(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        auto* view = new engine::GLView();
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director->setOpenGLView(view);
        g_app = std::make_unique<GameApp>();
        g_app->run();
        return;
    }
    // The GL context was recreated while the process lived: remake GL objects, tell listeners,
    // rebuild nothing of the game.
    director->reloadGLState();
    engine::postNotification("event_come_to_foreground");
}

void hostPaused() {
    if (g_app) g_app->applicationDidEnterBackground();
    // A host in the background may be killed without warning: what was flushed gets written.
    engine::UserDefault::waitForWrites();
}

void hostResumed() {
    if (g_app) g_app->applicationWillEnterForeground();
}

void endGameAndResetState() {
    engine::Director::destroyInstance();
    g_app.reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::UserDefault::reset();
    resetGlobals();
    forgetTranslatedStrings();
    g_fit = ScreenFit::Exact;
}

} // namespace game
