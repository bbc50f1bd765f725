// SPDX-License-Identifier: Apache-2.0
// Named canned animations run on a node: slides in and out, pulses, a shake and a jelly wobble.
#pragma once

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

/// The kinds of entry animation; values 12 and above do nothing.
enum ActionEffects {
    EnterFromTop,
    EnterFromBottom,
    EnterFromLeft,
    EnterFromRight,
    ExitToTop,
    ExitToBottom,
    ExitToLeft,
    ExitToRight,
    PressPulse,
    SwellPulse,
    Shake,
    Jelly,
};

/// Stateless helper that starts the animations on sprites, menu items and menus.
class EntryEffects {
public:
    /// Runs `effect` on the node: `duration` seconds per motion, after `delay` seconds.
    static void EntryAction(engine::Sprite* node, float duration, float delay, ActionEffects effect);
    /// As above with no delay.
    static void EntryAction(engine::Sprite* node, float duration, ActionEffects effect);
    /// As above with no duration and no delay.
    static void EntryAction(engine::Sprite* node, ActionEffects effect);
    /// Runs `effect` on a menu item.
    static void EntryAction(engine::MenuItem* node, float duration, float delay, ActionEffects effect);
    /// As above with no delay.
    static void EntryAction(engine::MenuItem* node, float duration, ActionEffects effect);
    /// As above with no duration and no delay.
    static void EntryAction(engine::MenuItem* node, ActionEffects effect);
    /// Runs `effect` on a menu.
    static void EntryAction(engine::Menu* node, float duration, float delay, ActionEffects effect);
    /// As above with no delay.
    static void EntryAction(engine::Menu* node, float duration, ActionEffects effect);
    /// As above with no duration and no delay.
    static void EntryAction(engine::Menu* node, ActionEffects effect);

private:
    static void run(engine::Node* node, float duration, float delay, ActionEffects effect);
};
