// SPDX-License-Identifier: Apache-2.0
// The level screen: three picture buttons, one per phase, with translated captions, a back
// button to the title screen and a language button.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"

class LanguageSelection;
class ParticleSetup;

class Level_screen : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(Level_screen)
    bool init() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// Closes the language popup if it is open, else goes back to the title screen.
    void onBackKey() override;
    /// The button of the phase played last (the first phase's before any).
    engine::Node* likelyTapTarget() const override;
    /// The back button to the title screen.
    std::vector<const engine::Node*> waysOut() const override { return {backButton}; }

    /// One of the three phase buttons, drawn by chance, wobbles once.
    void idel_effects();
    /// Shows the host's cross-promotion button and asks for a full-screen advertisement.
    void show_morebutton();
    /// Starts the phase chosen in cur_level (1, 2 or 3); any other value changes nothing.
    void Replace_Screen();

    engine::Sprite* background = nullptr;
    engine::Sprite* level1Button = nullptr;
    engine::Sprite* level2Button = nullptr;
    engine::Sprite* level3Button = nullptr;
    engine::Sprite* level1Plate = nullptr;
    engine::Sprite* level2Plate = nullptr;
    engine::Sprite* level3Plate = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Label* level1Label = nullptr;
    engine::Label* level2Label = nullptr;
    engine::Label* level3Label = nullptr;
    engine::Sprite* languageButton = nullptr;
    /// The open language popup, if any (it may have closed itself: compare, never dereference).
    LanguageSelection* languagePopup = nullptr;
    /// Bursts under a tapped phase button.
    ParticleSetup* particles = nullptr;

protected:
    /// The back, language and three phase buttons.
    void addTouchTargets(game::TapTargets& targets) const override;

private:
    /// Builds phase button `n` with its plate at `platePos` and slides it from `from` to `to`.
    engine::Sprite* buildPhaseButton(int n, engine::Vec2 from, engine::Vec2 to, engine::Vec2 platePos,
                                     engine::Sprite** plate);
    /// The caption label of a phase button, drawn over its plate.
    engine::Label* buildLabel(engine::Sprite* button, const char* key, const char* name, engine::Vec2 pos,
                              float rotation);
    /// Leaves for the title screen through the round fade.
    void goToTitle();
    /// True while the popup this screen opened is still one of its children.
    bool popupIsChild() const;
};
