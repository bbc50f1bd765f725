// SPDX-License-Identifier: Apache-2.0
#include "platform/shell/Keys.h"

namespace shell {
namespace {

struct KeyName {
    KeySource source;
    std::string_view name;
    Key key;
};

// Every key of every shell. The desktop's Escape and a keyboard's "back" key, Android's back
// button and the browser's Escape are the back key. The arrows (Android's D-pad) and Tab move
// the highlight; Enter, Space and the D-pad's centre tap what it is on. A switch for one-switch
// play sends Space or Enter.
constexpr KeyName kKeyNames[] = {
    {KeySource::Desktop, "Escape", Key::Back},
    {KeySource::Desktop, "AC Back", Key::Back},
    {KeySource::Desktop, "Left", Key::Left},
    {KeySource::Desktop, "Right", Key::Right},
    {KeySource::Desktop, "Up", Key::Up},
    {KeySource::Desktop, "Down", Key::Down},
    {KeySource::Desktop, "Tab", Key::Next},
    {KeySource::Desktop, "Shift+Tab", Key::Previous},
    {KeySource::Desktop, "Return", Key::Press},
    {KeySource::Desktop, "Keypad Enter", Key::Press},
    {KeySource::Desktop, "Space", Key::Press},
    {KeySource::Android, "4", Key::Back},   // KEYCODE_BACK
    {KeySource::Android, "19", Key::Up},    // KEYCODE_DPAD_UP
    {KeySource::Android, "20", Key::Down},  // KEYCODE_DPAD_DOWN
    {KeySource::Android, "21", Key::Left},  // KEYCODE_DPAD_LEFT
    {KeySource::Android, "22", Key::Right}, // KEYCODE_DPAD_RIGHT
    {KeySource::Android, "23", Key::Press}, // KEYCODE_DPAD_CENTER
    {KeySource::Android, "61", Key::Next},  // KEYCODE_TAB
    {KeySource::Android, "62", Key::Press}, // KEYCODE_SPACE
    {KeySource::Android, "66", Key::Press}, // KEYCODE_ENTER
    {KeySource::Page, "Escape", Key::Back},
    {KeySource::Page, "ArrowLeft", Key::Left},
    {KeySource::Page, "ArrowRight", Key::Right},
    {KeySource::Page, "ArrowUp", Key::Up},
    {KeySource::Page, "ArrowDown", Key::Down},
    {KeySource::Page, "Tab", Key::Next},
    {KeySource::Page, "Shift+Tab", Key::Previous},
    {KeySource::Page, "Enter", Key::Press},
    {KeySource::Page, " ", Key::Press},
    {KeySource::Script, "escape", Key::Back},
    {KeySource::Script, "left", Key::Left},
    {KeySource::Script, "right", Key::Right},
    {KeySource::Script, "up", Key::Up},
    {KeySource::Script, "down", Key::Down},
    {KeySource::Script, "tab", Key::Next},
    {KeySource::Script, "shift+tab", Key::Previous},
    {KeySource::Script, "enter", Key::Press},
    {KeySource::Script, "space", Key::Press},
};

} // namespace

std::optional<Key> keyFor(KeySource source, std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (k.source == source && k.name == name) return k.key;
    return std::nullopt;
}

} // namespace shell
