// SPDX-License-Identifier: Apache-2.0
// The language popup: eleven language buttons and a close button over a window-filling
// background button.
#pragma once

#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class LanguageSelection : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(LanguageSelection)
    bool init() override;
    /// The one callback of every button; the tag decides.
    void Button_TouchMethod(engine::Ref* item);
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    /// The close button.
    std::vector<const engine::Node*> waysOut() const override { return {closeButton}; }

private:
    /// Adds a button of `image` with `tag` in a menu of its own at `pos`, scaled by `scale`.
    engine::MenuItemImage* addButton(const std::string& image, int tag, engine::Vec2 pos, float scaleX,
                                     float scaleY, const std::string& name, engine::Menu** menuOut);

    float width = 0, height = 0, sx = 1, sy = 1;
    /// The last touch, in scene coordinates.
    engine::Vec2 touchPoint;
    engine::MenuItemImage* backgroundButton = nullptr;
    engine::Menu* backgroundMenu = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::Menu* closeMenu = nullptr;
    engine::MenuItemImage* languageButtons[20] = {};
    engine::Menu* languageMenus[20] = {};
};
