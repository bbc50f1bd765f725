#include "game/app/AppEntry.h"

// Placeholder entry points; the application core replaces these.
namespace game {
void rendererStarted(int, int) {}
void hostPaused() {}
void hostResumed() {}
void nativeScaleMyView(const std::string&) {}
void nativeSaveShareCallback() {}
void nativeIsAdColonyAdAvailable() {}
void nativeAdColonyVideoShown() {}
void shutdownForTests() {}
} // namespace game
