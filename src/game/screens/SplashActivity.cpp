// SPDX-License-Identifier: Apache-2.0
#include "game/screens/SplashActivity.h"
#include "game/app/NodeNames.h"

#include "engine/scene/Director.h"
#include "engine/transitions/TransitionScene.h"
#include "game/bridge/demoClass.h"
#include "game/screens/Main_screen.h"

// Shows the splash picture over the window for one second, then replaces the scene with the title
// screen under a 0.1 s fade. The init method measures the window and stretches the picture by its
// ratio to 1024 by 768, so a 2048 by 1536 window gives a scale of 2 both ways. After that, two
// timers do the work: a repeating one calls ScaleMyViewTopAds, and a single one calls
// navigate_main.
bool SplashActivity::init() {
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Short;
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    width = win.width;
    height = win.height;
    demoClass::ORBPromotion_HideMoreButton();
    sx = width * (1.0f / 1024);
    sy = height / 768;
    splash = engine::Sprite::create("splash_quorlin.png");
    ZB_NAME(splash);
    setBandFill(splash);
    splash->setPosition(width / 2, height / 2);
    splash->setScaleX(sx);
    splash->setScaleY(sy);
    addChild(splash, 0);
    schedule([this](float) { ScaleMyViewTopAds(); }, 0, "ScaleMyViewTopAds");
    scheduleOnce([this](float) { navigate_main(); }, 1.0f, "navigate_main");
    return true;
}
void SplashActivity::navigate_main() {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.1f, Main_screen::scene()));
}
