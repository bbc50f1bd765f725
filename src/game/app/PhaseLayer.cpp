#include "game/app/PhaseLayer.h"

#include "audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/app/RoundFadeTransition.h"
#include "game/bridge/demoClass.h"
#include "game/screens/Level_screen.h"

namespace game {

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
    button->setEnabled(false);
    m_homeButton = button;
}

void PhaseLayer::leaveForLevelScreen(bool withClick) {
    audio::engine().stopAllEffects();
    if (withClick) audio::engine().playEffect("Other button.mp3");
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    if (m_homeButton) m_homeButton->setEnabled(false);
    unscheduleAllCallbacks();
    stopAllActions();
    engine::Director::getInstance()->replaceScene(RoundFadeTransition::create(1.5f, Level_screen::scene()));
}

} // namespace game
