// SPDX-License-Identifier: Apache-2.0
// The page's game: the WebGL context on the page's canvas and what the page's host script hands
// over (frames, touches, keys, hiding and showing the tab), run through the shell runtime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell/Runtime.h"

namespace web {

/// What the page asks for at start.
struct StartOptions {
    int width = 0, height = 0; // the canvas in device pixels
    std::string writable;      // folder of the store and the share picture
    std::string lang;          // the device language, a two-letter code
    uint32_t seed = 1;         // the game's random source
    std::string start;         // a screen to show at once instead of the splash ("" = none)
    bool keepShape = true;     // the design area keeps its 4:3 shape (else it is stretched)
};

/// The one game of the page.
class WebShell {
public:
    static WebShell& shared();

    /// Makes the WebGL context and launches the game; false, logged, when the browser gives no
    /// WebGL context or the start screen is unknown.
    bool start(const StartOptions& options);
    /// The canvas changed size (device pixels).
    void resize(int width, int height);
    /// Runs and draws one frame of `dt` seconds (clamped as in every shell).
    void frame(float dt);
    void touches(engine::TouchPhase phase, const std::vector<engine::TouchPoint>& points);
    /// A key went down (the browser's KeyboardEvent.key); true when it is the game's.
    bool keyDown(const std::string& key, bool repeat);
    /// The browser's back gesture.
    void backKey();
    /// The tab was hidden (true) or shown again (false); a hidden tab runs no frames.
    void setHidden(bool hidden);
    bool started() const { return m_runtime.launched(); }

private:
    WebShell() = default;

    bool m_hidden = false;
    int m_context = 0;
    shell::Runtime m_runtime;
};

} // namespace web
