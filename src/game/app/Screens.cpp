// SPDX-License-Identifier: Apache-2.0
// The game's screens by class name, for drivers that open a screen by name (--start).
#include "game/app/ScreenRegistry.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase2/Phase_2.h"
#include "game/phases/phase3/Phase_3.h"
#include "game/screens/Level_screen.h"
#include "game/screens/Main_screen.h"
#include "game/screens/SplashActivity.h"

namespace game {

std::vector<std::pair<std::string, std::function<engine::Scene*()>>> gameScreens() {
    return {
        {"SplashActivity", [] { return SplashActivity::scene(); }},
        {"Main_screen", [] { return Main_screen::scene(); }},
        {"Level_screen", [] { return Level_screen::scene(); }},
        {"Phase_1", [] { return Phase_1::scene(); }},
        {"Phase_2", [] { return Phase_2::scene(); }},
        {"Phase_3", [] { return Phase_3::scene(); }},
    };
}

} // namespace game
