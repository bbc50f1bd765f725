// SPDX-License-Identifier: Apache-2.0
#include "game/screens/SettingPanel.h"
#include "game/app/NodeNames.h"

#include "audio/AudioEngine.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/PhaseLayer.h"
#include "game/effects/EntryEffects.h"
#include "game/screens/commonProgressBar.h"

namespace {
constexpr int kNextButtonTag = 1006;
/// Far outside the screen, where no touch reaches.
const engine::Vec2 kOutOfReach(100000000, 100000000);
} // namespace

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);

    auto makeButton = [this](const char* image, int tag, engine::Vec2 at, const char* name) {
        auto* item = engine::MenuItemImage::create(
            image, image, [this](engine::Ref* sender) { ActionOnSettingPanel(sender); });
        item->setTag(tag);
        item->setPosition(at);
        item->setScale(designScale());
        item->setName(name);
        return item;
    };
    const engine::Vec2 stack(designX(199), designY(711));
    settingsButton = makeButton("Setting_Setting.png", 1000, stack, "settingsButton");
    menuButton = makeButton("Setting_Menu.png", 1001, stack, "menuButton");
    effectsButton = makeButton("Setting_Mic_On.png", 1002, stack, "effectsButton");
    musicButton = makeButton("Setting_Sound_On.png", 1003, stack, "musicButton");
    shareButton = makeButton("Setting_Share.png", 1004, stack, "shareButton");
    prevButton =
        makeButton("Setting_prev.png", 1005, engine::Vec2(designX(210), designY(1230)), "prevButton");
    nextButton = makeButton("Setting_next.png", kNextButtonTag,
                            engine::Vec2(designX(1121) + 2 * I5_Width, designY(1300)), "nextButton");
    // The four buttons behind the settings button wait disabled until it opens them.
    for (engine::MenuItemImage* b : {menuButton, effectsButton, musicButton, shareButton})
        b->setEnabled(false);

    // The settings button is added last so that it is drawn over the four stacked behind it.
    panelMenu = engine::Menu::create(menuButton, effectsButton, musicButton, shareButton, prevButton,
                                     nextButton, settingsButton);
    ZB_NAME(panelMenu);
    panelMenu->setPosition(designX(0), designY(0));
    addChild(panelMenu, 100);
    panelMenu->setPosition(designX(780) + I5_Width, designY(10));
    cornerLayout = 1;
    return true;
}
void SettingPanel::ReAlignPanel() {
    if (cornerLayout == 1)
        panelMenu->setPosition(designX(780) + I5_Width, designY(10));
    else if (cornerLayout == 0)
        panelMenu->setPosition(designX(-150) - I5_Width, designY(-650));
}

void SettingPanel::keepNextButtonInView() {
    const float overflow = nextButton->getWorldBoundingBox().getMaxX() - My_ScreenSize.width;
    if (overflow > 0) nextButton->setPositionX(nextButton->getPositionX() - overflow);
}

void SettingPanel::Hide_Buttons() {
    for (engine::MenuItemImage* b :
         {settingsButton, menuButton, effectsButton, musicButton, shareButton, prevButton})
        b->setPosition(kOutOfReach);
}

void SettingPanel::ActionOnSettingPanel(engine::Ref* button) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(button);
    // Only the next-phase arrow is in reach in the phases; the others do nothing here.
    if (item == nullptr || item->getTag() != kNextButtonTag) return;

    auto* owner = dynamic_cast<game::PhaseLayer*>(getParent());
    // A phase already leaving (another finger on the home button) changes screen only once.
    if (owner != nullptr && owner->isLeaving()) return;

    First_Time_Hint = 0;
    reorderChild(panelMenu, 0);
    if (owner != nullptr) owner->stopRound();
    item->stopAllActions();
    EntryEffects::EntryAction(item, 0.2f, 0, Jelly);
    // No second tap is taken while the curtain falls.
    panelMenu->setEnabled(false);
    audio::engine().stopAllEffects();
    audio::engine().playEffect("Other button.mp3", false);
    isNextLvl = true;
    if (cur_level < 1 || cur_level > 3 || owner == nullptr) return;
    if (commonProgressBar* progress = static_cast<game::PhaseLayer*>(getParent())->getProgressLayer())
        progress->levelChangeAfter();
}
