// SPDX-License-Identifier: Apache-2.0
// The parts shared by the layers a grown-up opens over the title screen (the parental gate and
// the grown-ups' corner).
#pragma once

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace engine

namespace game {

/// The window-filling button at the bottom of an overlay and the menu that holds it.
struct TouchCatcher {
    engine::MenuItemImage* button = nullptr; // named "backgroundButton"
    engine::Menu* menu = nullptr;            // named "backgroundMenu"
};

/// Adds to `overlay`, under everything else, a button as large as the window that takes every
/// touch missing the overlay's own buttons, so nothing under the overlay can be tapped.
TouchCatcher addTouchCatcher(engine::Node* overlay, int tag);

/// Adds `picture`, centred on the design area at the design scale, named `name`, at `z`.
engine::Sprite* addCentredBoard(engine::Node* overlay, const char* picture, const char* name, int z);

} // namespace game
