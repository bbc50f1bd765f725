// SPDX-License-Identifier: Apache-2.0
#include "game/app/EasierRounds.h"

#include <algorithm>

#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"

namespace game {

// Read from the current child's store, so the answer can change when the child does.
bool EasierRounds::switchedOn() {
    return game::childStore().getBoolForKey(kSwitchKey, false);
}

void EasierRounds::setSwitchedOn(bool on) {
    game::childStore().setBoolForKey(kSwitchKey, on);
    game::childStore().flush();
}

void EasierRounds::visitStarted() {
    Missed_Rounds = 0;
    Easier_Rounds = false;
}

namespace {
// Good for one scene: sceneBuilt() clears it, so a later visit starts its count anew.
bool nextRound = false;
} // namespace

void EasierRounds::sceneBuilt() {
    if (!nextRound) visitStarted();
    nextRound = false;
}

void EasierRounds::nextRoundFollows() {
    nextRound = true;
}

void EasierRounds::roundEnded(bool firstTry) {
    if (firstTry) {
        Missed_Rounds = 0;
        Easier_Rounds = false;
        return;
    }
    ++Missed_Rounds;
    // Misses count even while the switch is off; turned on after two, it takes effect at the next
    // miss.
    if (Missed_Rounds >= kMissedRounds && switchedOn()) Easier_Rounds = true;
}

bool EasierRounds::active() {
    return Easier_Rounds && switchedOn();
}

int EasierRounds::formProgress(int stored) {
    // While active, a stored 5 gives 2 and a stored 1 stays 1.
    return active() ? std::min(stored, kEasierProgress) : stored;
}

} // namespace game
