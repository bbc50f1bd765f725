// The title screen.
#pragma once

#include "game/app/ScreenLayer.h"

class Main_screen : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(Main_screen)
    bool init() override;
};
