// Fuzz target: the banner text the host hands to ScaleMyView. Any text gives a finite size
// and raises the flag for the screens.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "fuzz/FuzzSupport.h"
#include "game/app/AppEntry.h"
#include "game/app/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    IsScaleWithAnimation = false;
    game::nativeScaleMyView(fuzz::text(data, size));
    const float v = ScalePixels;
    const double largest = static_cast<double>(std::numeric_limits<int>::max()) + 1;
    if (!std::isfinite(v) || std::fabs(static_cast<double>(v)) > largest + 1 || !IsScaleWithAnimation)
        std::abort();
    return 0;
}
