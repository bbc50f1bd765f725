// SPDX-License-Identifier: Apache-2.0
// The application object the platform drives: launch, background, foreground.
#pragma once

#include <string>

namespace engine {

/// Base of the game's application object; one exists per process.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    /// Sets up and runs the first scene; returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// Starts the application: calls applicationDidFinishLaunching.
    int run();

    /// The device's language as a two-letter code (set by the platform).
    static std::string getCurrentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);
};

} // namespace engine
