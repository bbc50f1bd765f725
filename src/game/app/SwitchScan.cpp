// SPDX-License-Identifier: Apache-2.0
#include "game/app/SwitchScan.h"

#include <algorithm>

#include "engine/store/UserDefault.h"
#include "game/app/Children.h"

namespace game {
namespace {
// Not stored, so it starts at 0 in each run; only a difference between two readings means
// something.
int g_changes = 0;
} // namespace

int SwitchScan::settingsChanged() {
    return g_changes;
}

bool SwitchScan::switchedOn() {
    return childStore().getBoolForKey(kSwitchKey, false);
}

void SwitchScan::setSwitchedOn(bool on) {
    childStore().setBoolForKey(kSwitchKey, on);
    childStore().flush();
    // Counted after the write, so code that sees the new count reads the new value.
    ++g_changes;
}

int SwitchScan::stepTenths() {
    // Clamped on reading too: a stored 5 gives 10 and a stored 90 gives 40.
    return std::clamp(childStore().getIntegerForKey(kStepKey, kDefaultTenths), kMinTenths, kMaxTenths);
}

void SwitchScan::setStepTenths(int tenths) {
    childStore().setIntegerForKey(kStepKey, std::clamp(tenths, kMinTenths, kMaxTenths));
    childStore().flush();
    ++g_changes;
}

int SwitchScan::nextStepTenths(int tenths) {
    constexpr int kSteps[] = {10, 15, 20, 30, 40};
    // The first larger step wins, so 15 gives 20, an in-between 17 also gives 20, and 40 wraps to
    // 10.
    for (int s : kSteps)
        if (s > tenths) return s;
    return kSteps[0];
}

} // namespace game
