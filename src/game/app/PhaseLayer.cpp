// SPDX-License-Identifier: Apache-2.0
#include "game/app/PhaseLayer.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/app/RoundFadeTransition.h"
#include "game/bridge/demoClass.h"
#include "game/screens/Level_screen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/commonProgressBar.h"

namespace game {

namespace {
// Stops every action below `node` but the characters' idle-pose changes, and the timers of the
// overlay layers among them (the progress layer, the particle and hint layers, the settings
// panel). Skeletons and particle systems keep their own frame updates: they only draw.
void stopBelow(engine::Node* node) {
    // Works on the children only and then descends, so the caller must stop the actions and timers
    // of the top node itself, as stopRound does.
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (engine::Node* child : node->getChildren()) {
        for (engine::Action* action : actions->actionsOf(child))
            if (action->getTag() != PhaseLayer::kIdlePoseActionTag) actions->removeAction(action);
        // Tested at every depth; nodes that are not screen layers keep their timers.
        if (dynamic_cast<ScreenLayer*>(child)) child->unscheduleAllCallbacks();
        stopBelow(child);
    }
}
} // namespace

void PhaseLayer::announcePhase(int level, const char* screenName) {
    cur_level = level;
    demoClass::ORBPromotion_HideMoreButton();
    demoClass::ORBPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen(screenName);
}

void PhaseLayer::buildHomeButton(std::function<void()> onTap, engine::MenuItemImage*& button,
                                 engine::Menu*& menu) {
    button = engine::MenuItemImage::create("Setting_Menu.png", "Setting_Menu.png",
                                           [onTap = std::move(onTap)](engine::Ref*) { onTap(); });
    button->setName("levelButton");
    button->setScale(designScale());
    button->setTag(1001);
    menu = engine::Menu::create(button);
    menu->setName("levelMenu");
    menu->setPosition(designX(60), designY(70));
    addChild(menu, 10000);
    // Set here so that an early tap cannot leave the phase; the pointer kept on the next line lets
    // stopRound disable the button again and waysOut report it.
    button->setEnabled(false);
    m_homeButton = button;
}

// Only direct children are searched for settings panels, and a phase without a progress layer
// skips the bar.
void PhaseLayer::onEnter() {
    ScreenLayer::onEnter();
    for (engine::Node* child : getChildren())
        if (auto* panel = dynamic_cast<SettingPanel*>(child)) panel->keepNextButtonInView();
    if (commonProgressBar* progress = getProgressLayer()) progress->keepBarInView();
}

// Input is shut off first, so nothing new can start while the round is taken down. The pending
// step is stored before the actions below are stopped, since those could no longer bring it to the
// store.
void PhaseLayer::stopRound() {
    m_leaving = true;
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    if (m_homeButton) m_homeButton->setEnabled(false);
    if (commonProgressBar* progress = getProgressLayer()) progress->storePendingStep();
    unscheduleAllCallbacks();
    stopAllActions();
    // The two calls above cover this layer itself; this one covers everything under it except idle
    // poses.
    stopBelow(this);
}

// The order matters: once the round is stopped no leftover action can start a sound, and the click
// is played after stopAllEffects, which would otherwise cut it off.
void PhaseLayer::leaveForLevelScreen(bool withClick) {
    stopRound();
    audio::engine().stopAllEffects();
    if (withClick) audio::engine().playEffect("Other button.mp3");
    engine::Director::getInstance()->replaceScene(RoundFadeTransition::create(1.5f, Level_screen::scene()));
}

} // namespace game
