// SPDX-License-Identifier: Apache-2.0
// The title screen: sky, clouds and parachutes, the title spelled in letters (English) or one
// picture (other languages), five animated characters, the play and language buttons, and the
// settings panel in the upper left corner (music, sound effects, share).
#pragma once

#include <functional>

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"
#include "particles/ParticleSystem.h"
#include "skeleton/SkeletonAnimation.h"

class ChildPicker;

class Main_screen : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(Main_screen)
    bool init() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// Closes the language popup if it is open, else hands the press to the host.
    void onBackKey() override;
    engine::Node* likelyTapTarget() const override { return playButton; }

    /// Switches touch handling on (1.7 s after the screen is built).
    void TouchEnable();
    /// Tells the host the title screen is showing.
    void HomePopupDelay();
    /// Shows the cross-promotion button and speaks the title.
    void load_sound();
    /// Lets the title be tapped again.
    void setFirstTap();
    /// Drops the English title letters and the subtitle into place.
    void tital_enter_effects();
    /// The English title's ripple, piece by piece.
    void idel_effects_tital();
    /// The play or the language button, drawn by chance, wobbles once (or neither).
    void idel_effects();
    /// A new animation, drawn by chance, for each character (with its sound for some).
    void boy_animation();
    void girl_animation();
    void dog_animation();
    /// Logs the name of every animation of the skeleton, in data order.
    void PrintAllAnimation(skeleton::SkeletonAnimation* skeleton);
    /// Leaves for the level screen through the round fade.
    void level_screen_view();

    /// Builds the settings panel: the gear and the three buttons stacked under it.
    void create_SettingPanel();
    /// Lets the music, sound-effects and share buttons take taps.
    void EnabledPanel();
    /// Keeps them from taking taps.
    void DisabledPanel();
    /// Hides the gear and the three buttons.
    void HideSettingPanel();
    /// Shows them again.
    void ShowSettingPanel();
    /// The panel's one tap handler; the button's tag decides.
    void ActionOnSettingPanel(engine::Ref* button);

    /// Opens the parental gate over the screen; `passed` runs after the right answer.
    void openParentalGate(std::function<void()> passed);
    /// Opens the grown-ups' corner over the screen.
    void openGrownUpsCorner();
    /// Closes the gate or the corner, whichever is open, as its close button does.
    void closeGrownUps();
    /// Shows every child's picture to pick from; a pick builds the title again for that child.
    void openChildPicker();

    engine::Sprite* background = nullptr;
    engine::Sprite* foreground = nullptr;
    engine::Sprite* cloud1 = nullptr;
    engine::Sprite* cloud2 = nullptr;
    engine::Sprite* cloud3 = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* languageButton = nullptr;
    /// The current child's picture, shown when the device has two children or more.
    engine::Sprite* childButton = nullptr;
    /// The children's pictures while they are shown to pick from.
    ChildPicker* childPicker = nullptr;
    engine::Sprite* sandTub = nullptr;
    engine::Sprite* cube = nullptr;
    engine::Sprite* greenCubes[3] = {};
    engine::Sprite* redCubes[3] = {};
    engine::Sprite* titleBacking = nullptr;
    /// Eight letters of the first word, two of the second, five of the third.
    engine::Sprite* titleLetters[15] = {};
    engine::Sprite* subtitle = nullptr;
    engine::Sprite* localizedTitle = nullptr;
    particles::ParticleSystem* logoParticles = nullptr;
    engine::Sprite* parachutes[4] = {};
    skeleton::SkeletonAnimation* cornerBoy = nullptr;
    skeleton::SkeletonAnimation* boy = nullptr;
    skeleton::SkeletonAnimation* girl = nullptr;
    skeleton::SkeletonAnimation* dog = nullptr;
    skeleton::SkeletonAnimation* monkey = nullptr;
    /// Set while the title's tap effect runs.
    bool firstTapLock = false;

    engine::MenuItemImage* settingsButton = nullptr;
    engine::MenuItemImage* musicButton = nullptr;
    engine::MenuItemImage* effectsButton = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    /// The grown-ups' button (a lock): folds out under the gear, opens the parental gate.
    engine::MenuItemImage* lockButton = nullptr;
    engine::Menu* panelMenu = nullptr;
    /// 1 while the three buttons are fanned out.
    int panelOpen = 0;
    /// The last click sound the panel played, so a new click can cut it.
    unsigned clickSoundId = 0;
    /// The parental gate or the grown-ups' corner while one is open over the screen.
    game::ScreenLayer* grownUpsLayer = nullptr;

    /// Where the three buttons rest, stacked under the gear, in the menu's space.
    static engine::Vec2 panelHome();

protected:
    /// The title (while its effect is not running), the language and the play buttons.
    void addTouchTargets(game::TapTargets& targets) const override;

private:
    /// Builds the nodes of the layout tables up to the title.
    void buildScenery();
    /// The English letter title or the one-picture title of another language.
    void buildTitle();
    /// The sparkle, the backing's blink, the parachutes and the characters.
    void buildLiveliness();
    /// The current child's picture, with two children or more.
    void buildChildButton();
    /// One skeletal character in its looping animation.
    skeleton::SkeletonAnimation* buildCharacter(const char* json, const char* atlas, engine::Vec2 pos,
                                                float scale, const char* animation);
    /// Clears track 0 of `who` and queues `animation` once; with a sound, plays it on the node.
    void playCycle(skeleton::SkeletonAnimation* who, const char* animation, const char* sound, float seconds);
    /// Stops the last click and plays a new one.
    void click();
    /// Saves a full-height picture of the running scene without the panel and opens the share sheet.
    void shareScreen();
    /// The picture and the share sheet, once the share button's tap is answered.
    void sharePicture();
    /// True while the popup this screen opened is still one of its children.
    bool popupIsChild() const;
};
