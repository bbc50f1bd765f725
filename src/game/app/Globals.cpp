/*
 * Defines the shared globals and puts them back in resetGlobals. The start values stand in both
 * places, so a changed or added global needs the same edit twice.
 */
#include "game/app/Globals.h"

engine::Size My_ScreenSize;
bool isIphone5 = false;
int I5_Width = 0;
int LanguageID = 10;
int sfx = 1;
int music = 1;
std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};
int cur_level = 0;
bool isNextLvl = true;
bool isMainScreen = true;
bool isMultiLanguagePopupOpen = false;
engine::Layer* multi = nullptr;
int First_Time_Hint = 0;
int Play_Score = 0;
int Missed_Rounds = 0;
bool Easier_Rounds = false;
#ifndef ZB_SHARE_GATE
#define ZB_SHARE_GATE 1
#endif
bool shareBehindParentalGate = ZB_SHARE_GATE != 0;

// Launch code compares these by address, not by text, so it must pass these very pointers.
const char* const isFirst_Install = "isFirst_Install";
const char* const DoneValOfPhase1 = "DoneValOfPhase1";
const char* const DoneValOfPhase2 = "DoneValOfPhase2";
const char* const DoneValOfPhase3 = "DoneValOfPhase3";

void game::resetGlobals() {
    My_ScreenSize = engine::Size();
    isIphone5 = false;
    I5_Width = 0;
    LanguageID = 10;
    sfx = 1;
    music = 1;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    cur_level = 0;
    isNextLvl = true;
    isMainScreen = true;
    isMultiLanguagePopupOpen = false;
    // Only forgets the pointer; the layer is not released here.
    multi = nullptr;
    First_Time_Hint = 0;
    Play_Score = 0;
    Missed_Rounds = 0;
    Easier_Rounds = false;
    // Undoes a run-time change by going back to the build setting.
    shareBehindParentalGate = ZB_SHARE_GATE != 0;
}
