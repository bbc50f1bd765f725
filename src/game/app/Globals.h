// SPDX-License-Identifier: Apache-2.0
// The game's shared state: the globals every screen reads and writes, and the key names of
// the stored values.
#pragma once

#include <atomic>

#include "engine/base/Geometry.h"

namespace engine {
class Layer;
}

/// Design size used by every layout formula; (1024, 768) after launch.
extern engine::Size My_ScreenSize;
/// The window matched one of the tall-phone sizes at launch.
extern bool isIphone5;
/// Horizontal inset for tall phones held landscape: 44 or 0.
extern int I5_Width;
/// Index of the current language, 0..10.
extern int LanguageID;
/// Sound-effects switch: 1 on, 0 off.
extern int sfx;
/// Background-music switch: 1 on, 0 off.
extern int music;
/// Banner-space request in hundredths of the screen height; the sign says which edge. The host
/// may write it from another thread: it is stored before IsScaleWithAnimation is set.
extern std::atomic<float> ScalePixels;
/// A new ScalePixels waits to be applied; screens read and clear it with one exchange.
extern std::atomic<bool> IsScaleWithAnimation;
/// The phase being played: 1, 2 or 3.
extern int cur_level;
/// The next phase change goes to the following phase while true.
extern bool isNextLvl;
/// The title screen is the current screen.
extern bool isMainScreen;
/// The language popup is open over the title or level screen.
extern bool isMultiLanguagePopupOpen;
/// The popup layer the title screen has opened.
extern engine::Layer* multi;
/// Phase 1's hint stage: 0 before the first throw, 1 until the first completed round, 2 after.
extern int First_Time_Hint;
/// Completed Phase 1 rounds since the last progress step, 0..2.
extern int Play_Score;
/// Rounds in a row of this visit of a phase that had a wrong answer.
extern int Missed_Rounds;
/// This visit's rounds are played in the easier form until one is right at the first try.
extern bool Easier_Rounds;
/// The title screen's share button asks the parental gate first (the build setting
/// ZB_SHARE_GATE; tests change it).
extern bool shareBehindParentalGate;

/// Names of the stored keys; code passes these, never a literal, for these keys.
extern const char* const isFirst_Install;
extern const char* const DoneValOfPhase1;
extern const char* const DoneValOfPhase2;
extern const char* const DoneValOfPhase3;

namespace game {
/// Puts every shared global back to its start value (a new process, for tests).
void resetGlobals();
} // namespace game
