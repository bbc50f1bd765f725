// SPDX-License-Identifier: Apache-2.0
#include "game/screens/GrownUpsOverlay.h"

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Layout.h"

namespace game {

// Builds two stock pieces of an overlay: a window-sized button in its own menu at z 0, and a
// picture centred on the design area. Both are added to the overlay, and the pointers are returned
// for the caller to keep.
TouchCatcher addTouchCatcher(engine::Node* overlay, int tag) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    TouchCatcher catcher;
    catcher.button = engine::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", nullptr);
    catcher.button->setName("backgroundButton");
    catcher.button->setTag(tag);
    catcher.button->setPosition(win.width / 2, win.height / 2);
    // Scales each axis separately, so a 1024 by 768 picture fills a 2048 by 1152 window at 2 by
    // 1.5.
    catcher.button->setScale(win.width / 1024, win.height / 768);
    catcher.menu = engine::Menu::create(catcher.button);
    catcher.menu->setName("backgroundMenu");
    catcher.menu->setPosition(0, 0);
    overlay->addChild(catcher.menu, 0);
    return catcher;
}

engine::Sprite* addCentredBoard(engine::Node* overlay, const char* picture, const char* name, int z) {
    engine::Sprite* board = engine::Sprite::create(picture);
    board->setName(name);
    board->setPosition(designX(512), designY(384));
    board->setScale(designScaleX(), designScaleY());
    overlay->addChild(board, z);
    return board;
}

} // namespace game
