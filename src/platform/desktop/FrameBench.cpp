// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {

// Plays a scripted benchmark: taps at fixed frames, and windows of frames whose times are boiled
// down to percentiles. Loading comes first, since it fills the tap and window lists the other
// methods walk. For each frame, before() sends the touches and took() files the time under the
// windows that hold it; report() then reads what was filed.
bool FrameBench::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "--bench-frames: cannot read " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int frame = -1;
        std::string event;
        // Without a leading number the read fails and leaves the event empty, so the line is
        // refused below.
        words >> frame >> event;
        bool ok = frame >= 0;
        if (ok && event == "tap") {
            Tap t{frame, 0, 0};
            ok = static_cast<bool>(words >> t.x >> t.y);
            m_taps.push_back(t);
        } else if (ok && event == "mark") {
            Window w{"", "", frame, -1, {}};
            ok = static_cast<bool>(words >> w.name);
            m_windows.push_back(w);
        } else if (ok && event == "end") {
            // An end closes the latest mark, which must still be open (to is -1).
            ok = !m_windows.empty() && m_windows.back().to < 0;
            if (ok) m_windows.back().to = frame;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "--bench-frames: " + file + " line " + std::to_string(number) + ": '" + line + "'";
            return false;
        }
        // One past the event leaves room for a tap's release: a tap at 10 lifts at 11, and done()
        // turns true at 12.
        m_last = std::max(m_last, frame + 1);
    }
    return true;
}

void FrameBench::before(int frame, const std::function<void(bool, float, float)>& touch) const {
    for (const Tap& t : m_taps) {
        if (t.frame == frame) touch(true, t.x, t.y);
        if (t.frame + 1 == frame) touch(false, t.x, t.y);
    }
}

void FrameBench::took(int frame, double microseconds, const std::string& scene) {
    for (Window& w : m_windows) {
        if (frame == w.from) w.scene = scene;
        // The end frame is left out: mark 10 and end 12 time frames 10 and 11. A window never
        // ended keeps to at -1 and collects nothing.
        if (frame >= w.from && frame < w.to) w.us.push_back(microseconds);
    }
}

std::string FrameBench::report() const {
    std::string out;
    for (const Window& w : m_windows) {
        std::vector<double> us = w.us;
        std::sort(us.begin(), us.end());
        auto at = [&](double q) {
            if (us.empty()) return 0.0;
            // Nearest rank: with 10 times, p50 takes index 4 and p99 index 9. The empty case has
            // returned already, so the rank is at least 1 before the subtraction.
            return us[std::min(us.size() - 1,
                               static_cast<size_t>(std::ceil(q * static_cast<double>(us.size()))) - 1)];
        };
        char line[320];
        std::snprintf(line, sizeof line,
                      "{\"window\":\"%s\",\"scene\":\"%s\",\"frames\":%zu,\"p50_us\":%.1f,\"p99_us\":%.1f}\n",
                      w.name.c_str(), w.scene.c_str(), us.size(), at(0.50), at(0.99));
        out += line;
    }
    return out;
}

} // namespace desktop
