// SPDX-License-Identifier: Apache-2.0
// The application object: launch, background and foreground.
#pragma once

#include "engine/base/Application.h"

/// Classifies the window, fixes the design size, starts the music, restores the language,
/// writes the first-run values and runs the splash screen.
class GameApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    /// Pauses and silences music and effects.
    void applicationDidEnterBackground() override;
    /// Resumes them at the volumes the sfx and music switches allow.
    void applicationWillEnterForeground() override;

    /// Sets isIphone5 and I5_Width from the window size in pixels (exact sizes only).
    static void classifyWindow(float width, float height);
};
