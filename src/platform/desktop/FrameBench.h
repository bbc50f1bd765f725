// SPDX-License-Identifier: Apache-2.0
// A scripted run of the desktop game for scripts/bench (--bench-frames FILE): taps at given
// frames, and windows of frames whose whole frame time is measured (bench/scripts).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace desktop {

class FrameBench {
public:
    /// Reads the script; false with `error` naming the bad line.
    bool load(const std::string& file, std::string& error);
    /// Calls `touch(down, x, y)` for the taps of `frame` (design points, origin bottom left): a
    /// tap's finger goes down before its frame and up before the next.
    void before(int frame, const std::function<void(bool down, float x, float y)>& touch) const;
    /// Records how long `frame` took, when it lies in a timed window, and the scene running
    /// when a window starts.
    void took(int frame, double microseconds, const std::string& scene);
    /// True once every event of the script has passed.
    bool done(int frame) const { return frame > m_last; }
    /// One JSON line per window: {"window", "scene", "frames", "p50_us", "p99_us"}.
    std::string report() const;

private:
    struct Tap {
        int frame;
        float x, y;
    };
    struct Window {
        std::string name, scene;
        int from, to;
        std::vector<double> us;
    };
    std::vector<Tap> m_taps;
    std::vector<Window> m_windows;
    int m_last = 0;
};

} // namespace desktop
