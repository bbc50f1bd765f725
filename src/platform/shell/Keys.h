// SPDX-License-Identifier: Apache-2.0
// The keys the game answers, and each shell's names for them: one table, so that a key is
// added for every shell in one place.
#pragma once

#include <optional>
#include <string_view>

namespace shell {

/// A key the game answers (Runtime::keyDown says what each one does).
enum class Key {
    Back,
    Left,
    Right,
    Up,
    Down,
    Next,     ///< Tab
    Previous, ///< Shift+Tab
    Press,    ///< Enter, Space, the D-pad's centre: taps the highlighted thing
};

/// Where a key press comes from; each source names its keys in its own way.
enum class KeySource {
    Desktop, // SDL's key name (SDL_GetKeyName): "Escape"; with Shift held, "Shift+Tab"
    Android, // the KeyEvent code, in decimal: "4" is KEYCODE_BACK
    Page,    // the browser's KeyboardEvent.key: "Escape"; with Shift held, "Shift+Tab"
    Script,  // the simulator's `key NAME`: "escape", "left", "tab", "shift+tab", "enter", ...
};

/// The game's key that `name` stands for on `source`; none for a key the game does not answer.
std::optional<Key> keyFor(KeySource source, std::string_view name);

} // namespace shell
