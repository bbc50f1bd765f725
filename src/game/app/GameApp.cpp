// SPDX-License-Identifier: Apache-2.0
#include "game/app/GameApp.h"

#include "audio/AudioEngine.h"
#include "audio/VoiceLanguage.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/AppEntry.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"
#include "game/app/StoreKeys.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/screens/SplashActivity.h"

#ifndef ZB_ANALYTICS_ID
#error "ZB_ANALYTICS_ID is a build setting (CMake cache variable)"
#endif

namespace {

struct WindowSize {
    int w, h;
};
// Tall phones by their exact window size in pixels.
constexpr WindowSize kTallLandscape[] = {{568, 320}, {1136, 640}, {1334, 750}, {2208, 1242}};
constexpr WindowSize kTallPortrait[] = {{320, 568}, {640, 1136}, {750, 1334}, {1242, 2208}};

bool matches(const WindowSize (&sizes)[4], float w, float h) {
    for (const auto& s : sizes)
        if (static_cast<float>(s.w) == w && static_cast<float>(s.h) == h) return true;
    return false;
}

} // namespace

void GameApp::classifyWindow(float width, float height) {
    if (matches(kTallLandscape, width, height)) {
        isIphone5 = true;
        I5_Width = 44;
    } else if (matches(kTallPortrait, width, height)) {
        isIphone5 = true;
    }
}

bool GameApp::applicationDidFinishLaunching() {
    GoogleAnalytics::setTrackerWithTrackingId(ZB_ANALYTICS_ID);
    engine::UserDefault::setGameKeys(game::isGameStoreKey);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    engine::Size window = view->getFrameSize();
    const bool keepShape = game::screenFit() == game::ScreenFit::KeepShape;
    // Nothing is stretched when the shape is kept, so no tall-phone inset is needed.
    if (!keepShape) classifyWindow(window.width, window.height);

    My_ScreenSize = engine::Size(1024, 768);
    view->setDesignResolutionSize(
        1024, 768, keepShape ? engine::ResolutionPolicy::ShowAll : engine::ResolutionPolicy::ExactFit);

    // Every voice line speaks the language current at the moment it starts.
    audio::VoiceLanguage::instance().setLanguageSource([] { return game::languageCode(LanguageID); });
    audio::engine().playBackgroundMusic("MUSIC.mp3", true);
    audio::engine().setBackgroundMusicVolume(1.0f);

    // A store from before children were kept apart gives its child's values to the first child.
    game::moveSingleStoreToFirstChild();
    // The stored choice or the device language, before any screen is built: a game started on
    // another screen than the title speaks the child's language too.
    game::applyLanguageAtStart();

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    if (engine::UserDefault::getInstance().getIntegerForKey(isFirst_Install) == 0) {
        for (const char* key : {isFirst_Install, DoneValOfPhase1, DoneValOfPhase2, DoneValOfPhase3}) {
            engine::UserDefault& store = game::storeFor(key);
            store.setIntegerForKey(key, key == isFirst_Install ? 1 : 0);
            store.flush();
        }
    }

    director->runWithScene(SplashActivity::scene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    audio::AudioEngine& a = audio::engine();
    a.pauseBackgroundMusic();
    a.pauseAllEffects();
    a.setBackgroundMusicVolume(0);
    a.setEffectsVolume(0);
}

void GameApp::applicationWillEnterForeground() {
    audio::AudioEngine& a = audio::engine();
    a.resumeBackgroundMusic();
    a.resumeAllEffects();
    engine::log(" sfx = %d ", sfx);
    engine::log(" music = %d ", music);
    if (sfx == 1) a.setEffectsVolume(1.0f);
    if (music == 1) a.setBackgroundMusicVolume(1.0f);
}
