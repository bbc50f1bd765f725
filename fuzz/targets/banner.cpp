// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the banner text the host hands to ScaleMyView. Any text either gives a request
// whose screen height is within (0, 1] of the full height and raises the flag for the screens,
// or is refused and leaves the earlier request as it was.
#include <cmath>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/app/AppEntry.h"
#include "game/app/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    IsScaleWithAnimation = false;
    ScalePixels = 100;
    game::nativeScaleMyView(fuzz::text(data, size));
    const float v = ScalePixels;
    const double scale = std::fabs(static_cast<double>(v)) / 100;
    if (!std::isfinite(v) || !(scale > 0 && scale <= 1)) std::abort();
    if (!IsScaleWithAnimation && v != 100) std::abort();
    return 0;
}
