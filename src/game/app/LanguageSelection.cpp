// SPDX-License-Identifier: Apache-2.0
#include "game/app/LanguageSelection.h"

#include "audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/bridge/demoClass.h"
#include "game/screens/Main_screen.h"

namespace {
// These two tags lie well above the language buttons' tags 0 to 10, so one callback can tell all
// the buttons apart by tag alone.
constexpr int kBackgroundTag = 1000;
constexpr int kCloseTag = 1001;
// Language buttons, row by row from the top left: (x, y) in design units.
constexpr float kGridX[] = {269, 440, 605, 765};
// Three rows of four columns give twelve cells; the eleven languages leave the last one empty.
constexpr float kGridY[] = {594, 393, 201};
} // namespace

// The position goes to the menu and the scale to the item, so each button can be placed on its
// own. The same picture serves for the normal and the pressed state. The callback captures this
// layer, which also holds the menu as its child.
engine::MenuItemImage* LanguageSelection::addButton(const std::string& image, int tag, engine::Vec2 pos,
                                                    float scaleX, float scaleY, const std::string& name,
                                                    engine::Menu** menuOut) {
    auto* item = engine::MenuItemImage::create(image, image,
                                               [this](engine::Ref* sender) { Button_TouchMethod(sender); });
    item->setTag(tag);
    item->setScaleX(scaleX);
    item->setScaleY(scaleY);
    item->setName(name);
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(pos);
    menu->setName(name + "Menu");
    addChild(menu, 0);
    *menuOut = menu;
    return item;
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    // Both ways of closing the popup clear this flag again and bring back the host button hidden
    // on the next line.
    isMultiLanguagePopupOpen = true;
    demoClass::ORBPromotion_HideMoreButton();
    setTouchEnabled(true);

    engine::Size win = engine::Director::getInstance()->getWinSize();
    width = win.width;
    height = win.height;
    // Positions are given for a 1024 by 768 design; a 2048 by 1536 window makes both factors 2.
    sx = width / 1024;
    sy = height / 768;

    // Added first, because all the menus share z-order 0 and later ones are drawn over it. Its tag
    // matches no branch of Button_TouchMethod, so a tap on it changes nothing.
    backgroundButton = addButton("Complete_PopupBg.png", kBackgroundTag, {width / 2, height / 2}, sx, sy,
                                 "backgroundButton", &backgroundMenu);
    engine::Sprite* box = engine::Sprite::create("PopUp_Box.png");
    box->setName("box");
    box->setRotation(90);
    // The box is a child of the background button, so it is centred in that button's unscaled
    // content size and takes over its scale.
    engine::Size bg = backgroundButton->getContentSize();
    box->setPosition(bg.width / 2, bg.height / 2);
    backgroundButton->addChild(box);

    engine::Vec2 closePos(isIphone5 ? 860 * sx : 880 * sx, 691 * sy);
    float closeScale = (sx + sy) / 2;
    closeButton =
        addButton("PopUp_Close.png", kCloseTag, closePos, closeScale, closeScale, "closeButton", &closeMenu);

    float languageScale = (sx + sy) / 2 * 0.6f;
    // The column is i % 4 and the row i / 4: button 6 lands in column 2, row 1, at design position
    // (605, 393). The index is also the tag, the picture number and the LanguageID, so the three
    // must stay in step.
    for (int i = 0; i <= 10; ++i) {
        engine::Vec2 pos(kGridX[i % 4] * sx, kGridY[i / 4] * sy);
        std::string image = game::fileName("Language_%d.png", i);
        languageButtons[i] = addButton(image, i, pos, languageScale, languageScale,
                                       "languageButtons[" + std::to_string(i) + "]", &languageMenus[i]);
    }
    if (isIphone5) setPositionX(getPositionX() - static_cast<float>(I5_Width));
    return true;
}

// After removeFromParent the code uses only the local tag and globals, no member of this layer;
// keep it so, as the removal may release the layer.
void LanguageSelection::Button_TouchMethod(engine::Ref* item) {
    int tag = static_cast<engine::Node*>(item)->getTag();
    if (tag == kCloseTag) {
        demoClass::ORBPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        audio::engine().playEffect("Other button.mp3");
        if (isMainScreen) demoClass::ORBPromotion_ShowHomeScreenPopup(true);
        removeFromParent();
    } else if (tag >= 0 && tag <= 10) {
        isMultiLanguagePopupOpen = false;
        audio::engine().playEffect("Other button.mp3");
        LanguageID = tag;
        engine::UserDefault& store = game::childStore();
        // storedLanguage looks at this flag first; without it the stored number would be ignored
        // and the device language used.
        store.setBoolForKey("IsLocalAppLanguage", true);
        store.flush();
        store.setIntegerForKey("MyMultiLanguageID", tag);
        store.flush();
        removeFromParent();
        demoClass::ORBPromotion_ShowMoreButton();
        demoClass::My_LanguageCodeIs(LanguageID);
        // Captions already built hold plain text in the old language, so a new title scene is made
        // to ask for them again.
        engine::Director::getInstance()->replaceScene(Main_screen::scene());
    }
}

void LanguageSelection::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    touchPoint = storeTouchLocation(touches);
}
void LanguageSelection::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    touchPoint = storeTouchLocation(touches);
}
void LanguageSelection::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    touchPoint = storeTouchLocation(touches);
    engine::log("X==%f ,%f", touchPoint.x, touchPoint.y);
}
