// SPDX-License-Identifier: Apache-2.0
#include "game/app/Globals.h"

#ifndef ZB_SHARE_GATE
// Used when the build sets no value, so the gate starts on. A build that defines ZB_SHARE_GATE as
// 0 starts shareBehindParentalGate at false; any other number gives true.
#define ZB_SHARE_GATE 1
#endif

// Every shared global with its start value, once: the definitions and resetGlobals() are both
// made from this list.
#define ZB_GAME_GLOBALS(X)                                                                                   \
    X(engine::Size, My_ScreenSize, engine::Size())                                                           \
    X(bool, isIphone5, false)                                                                                \
    X(int, I5_Width, 0)                                                                                      \
    X(int, LanguageID, 10)                                                                                   \
    X(int, sfx, 1)                                                                                           \
    X(int, music, 1)                                                                                         \
    X(std::atomic<float>, ScalePixels, 100.0f)                                                               \
    X(std::atomic<bool>, IsScaleWithAnimation, false)                                                        \
    X(int, cur_level, 0)                                                                                     \
    X(bool, isNextLvl, true)                                                                                 \
    X(bool, isMainScreen, true)                                                                              \
    X(bool, isMultiLanguagePopupOpen, false)                                                                 \
    X(engine::Layer*, multi, nullptr)                                                                        \
    X(int, First_Time_Hint, 0)                                                                               \
    X(int, Play_Score, 0)                                                                                    \
    X(int, Missed_Rounds, 0)                                                                                 \
    X(bool, Easier_Rounds, false)                                                                            \
    X(bool, shareBehindParentalGate, ZB_SHARE_GATE != 0)

// X(int, sfx, 1) becomes int sfx{1}; and the braces initialize the std::atomic entries in place as
// well. A type with a bare comma in it, such as std::pair<int, int>, would split into two macro
// arguments.
#define ZB_DEFINE_GLOBAL(type, name, start) type name{start};
ZB_GAME_GLOBALS(ZB_DEFINE_GLOBAL)
#undef ZB_DEFINE_GLOBAL

const char* const isFirst_Install = "isFirst_Install";
// A const pointer at namespace scope is local to its file by default; the extern declarations in
// Globals.h are what let other files link to these. GameApp's first-run loop compares
// isFirst_Install by address, so it relies on this single definition.
const char* const DoneValOfPhase1 = "DoneValOfPhase1";
const char* const DoneValOfPhase2 = "DoneValOfPhase2";
const char* const DoneValOfPhase3 = "DoneValOfPhase3";

// Touches memory only: values in the store stay, and multi becomes null without the layer being
// released. LanguageID goes back to 10, whatever choice is stored.
void game::resetGlobals() {
// Plain assignment suits both kinds of entry: on a std::atomic it is an atomic store.
#define ZB_RESET_GLOBAL(type, name, start) name = start;
    ZB_GAME_GLOBALS(ZB_RESET_GLOBAL)
#undef ZB_RESET_GLOBAL
}
