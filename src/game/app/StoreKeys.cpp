// SPDX-License-Identifier: Apache-2.0
#include "game/app/StoreKeys.h"

#include <set>

#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/app/LearningRecord.h"
#include "game/effects/CountWithMe.h"

namespace game {

bool isGameStoreKey(const std::string& key) {
    // Built once, on the first call, and only read afterwards. A new stored setting needs its key
    // added here, or the store may drop it.
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {
            isFirst_Install,         DoneValOfPhase1,         DoneValOfPhase2, DoneValOfPhase3,
            "IsLocalAppLanguage",    "MyMultiLanguageID",     "sound_UI",      "isAdColonyAdAvailable",
            CountWithMe::kSwitchKey, EasierRounds::kSwitchKey};
        // Keys come from LearningRecord::key itself, so this set follows its naming for phases 1
        // to 3.
        for (int phase = 1; phase <= 3; ++phase)
            for (const char* value : LearningRecord::kValues)
                k.insert(LearningRecord::key(phase, value));
        // The children's list.
        k.insert("ChildCurrent");
        // Slots count from 1, so the first key is "ChildPicture1".
        for (int slot = 1; slot <= kChildPictures; ++slot)
            k.insert("ChildPicture" + std::to_string(slot));
        return k;
    }();
    return keys.count(key) > 0;
}

} // namespace game
