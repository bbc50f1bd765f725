// SPDX-License-Identifier: Apache-2.0
// The first screen: the splash picture for one second, then a short fade to the title screen.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"

class SplashActivity : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(SplashActivity)
    bool init() override;
    /// Handled and ignored.
    void onBackKey() override {}
    /// Fades to the title screen (0.1 s).
    void navigate_main();

private:
    float width = 0, height = 0, sx = 1, sy = 1;
    engine::Sprite* splash = nullptr;
};
