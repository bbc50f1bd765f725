// SPDX-License-Identifier: Apache-2.0
// The host's calls into the game. They may come from a thread other than the game's: they only
// store values, log or show a message box.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "game/app/AppEntry.h"
#include "game/app/Globals.h"

namespace game {

namespace {
// The integer at the start of the text, 0 when there is none; clamped to the int range.
int leadingInteger(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}
} // namespace

void nativeScaleMyView(const std::string& text) {
    int n = leadingInteger(text);
    const double pixels = static_cast<double>(n) + 1;
    // The screens scale to |pixels| / 100 of their height: a request outside (0, 1] would
    // stretch the screen or make it vanish. It is refused here and the earlier request stays.
    const double scale = std::fabs(pixels) / 100;
    if (!(scale > 0 && scale <= 1)) {
        engine::log("ScaleMyView: request %d refused: the screen height would be %g times the full height", n,
                    scale);
        return;
    }
    // Value first, then the flag: a screen that sees the flag also sees the value.
    ScalePixels.store(static_cast<float>(pixels));
    IsScaleWithAnimation.store(true);
    engine::log("%d View Scale", n);
}

void nativeSaveShareCallback() {
    engine::log("Sharing Done");
}

void nativeIsAdColonyAdAvailable() {
    engine::messageBox("AdColony ad Available", "AdColony ad Available");
    engine::UserDefault::getInstance().setBoolForKey("isAdColonyAdAvailable", true);
    engine::UserDefault::getInstance().flush();
}

void nativeAdColonyVideoShown() {
    engine::messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    engine::UserDefault::getInstance().setBoolForKey("isAdColonyAdAvailable", false);
    engine::UserDefault::getInstance().flush();
}

const NativeMethod* findNativeMethod(std::string_view name) {
    for (const NativeMethod& m : kNativeMethods)
        if (name == m.name) return &m;
    return nullptr;
}

} // namespace game
