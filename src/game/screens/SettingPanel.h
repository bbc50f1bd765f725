// SPDX-License-Identifier: Apache-2.0
// The in-game settings panel: a settings button with four buttons behind it and the two
// phase arrows; in the phases only the next-phase arrow is in reach.
#pragma once

#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class SettingPanel : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(SettingPanel)
    bool init() override;

    /// Places the menu by cornerLayout: 1 the corner placement, 0 the phase placement.
    void ReAlignPanel();
    /// Moves every button but the next-phase arrow far out of reach.
    void Hide_Buttons();
    /// Moves the next-phase arrow left as far as it stands past the design area's right edge
    /// (a tall phone's inset pushes it there); elsewhere it stays where it is.
    void keepNextButtonInView();
    /// Tap handler of all seven buttons, told apart by tag.
    void ActionOnSettingPanel(engine::Ref* button);
    /// The phase arrows.
    std::vector<const engine::Node*> waysOut() const override { return {prevButton, nextButton}; }

    /// Which placement ReAlignPanel uses: 1 corner (at creation), 0 phase.
    int cornerLayout = 1;
    engine::MenuItemImage* settingsButton = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    engine::MenuItemImage* effectsButton = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    engine::MenuItemImage* prevButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    /// The menu holding the seven buttons.
    engine::Menu* panelMenu = nullptr;
};
