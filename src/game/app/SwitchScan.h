// SPDX-License-Identifier: Apache-2.0
// One-switch play: the highlight steps over what can be tapped by itself, and the switch (a key
// that sends Space or Enter) taps what it is on. A play setting of the child's, switched in the
// grown-ups' corner, off by default.
#pragma once

namespace game {

struct SwitchScan {
    static constexpr const char* kSwitchKey = "SwitchScanning";
    /// The seconds between two steps, in tenths (an int keeps the store exact).
    static constexpr const char* kStepKey = "SwitchScanTenths";
    static constexpr int kDefaultTenths = 15, kMinTenths = 10, kMaxTenths = 40;
    /// Presses of the switch closer than this count once (a shaking hand, a bouncing switch).
    static constexpr float kPressGapSeconds = 0.3f;

    static bool switchedOn();
    static void setSwitchedOn(bool on);
    /// The step, kMinTenths..kMaxTenths (a stored value outside is held to the range).
    static int stepTenths();
    static void setStepTenths(int tenths);
    /// The next step of the corner's setting after `tenths`: 1, 1.5, 2, 3, 4 s, then 1 again.
    static int nextStepTenths(int tenths);
    /// Counts the changes made through the setters, so the scan reads the setting again.
    static int settingsChanged();
};

} // namespace game
