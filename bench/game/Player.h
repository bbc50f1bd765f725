// SPDX-License-Identifier: Apache-2.0
// The benchmarks' player: runs the game in the headless simulator frame by frame, timing each
// frame's update (touch input, timers, actions, scene change), and taps like a child.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/Simulator.h"

namespace bench {

/// Thrown by a frame once the run's game time is over; unwinds the child's loops.
struct TimeUp {};

/// Frame times and the run's wall clock.
struct FrameStats {
    std::vector<float> micros; ///< one entry per frame: touch dispatch + Director::mainLoop
    double gameSeconds = 0;
    double wallSeconds = 0;
    /// The q-quantile (0..1) of the frame times, in microseconds.
    double quantile(double q) const;
    double maximum() const;
};

/// Owns a started simulator and advances it one timed frame at a time.
class Player {
public:
    /// Starts the simulator on `screen` (empty: the splash, as the host starts the game).
    explicit Player(const std::string& screen, uint32_t seed = 1);

    headless::Simulator& sim() { return m_sim; }
    /// Frames after this game time throw TimeUp (0: no limit).
    void setEndTime(double seconds) { m_end = seconds; }
    /// Called after every frame (for sampling draw calls or memory).
    void setAfterFrame(std::function<void()> hook) { m_afterFrame = std::move(hook); }

    /// Called with the count each time a round was answered right.
    void setOnRound(std::function<void(int)> hook) { m_onRound = std::move(hook); }
    /// A child's player reports a round answered right.
    void roundAnswered() {
        ++m_rounds;
        if (m_onRound) m_onRound(m_rounds);
    }
    int rounds() const { return m_rounds; }

    /// One timed frame; `input` runs inside the timed span, before the update.
    void frame(const std::function<void()>& input = {});
    void frames(int n);
    void wait(double seconds);
    /// Steps until `done` holds; false after `timeout` seconds of game time.
    bool waitUntil(const std::function<bool()>& done, double timeout);
    /// Touch down then up at a design point, one frame each.
    void tap(float x, float y);
    /// Taps the centre of the node's on-screen box; false when there is no such node.
    bool tapNode(const std::string& name);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void back();
    /// Runs a simulator script; frame-advancing and touch commands are timed here, the rest
    /// goes to the simulator. False with `error` set for a bad line.
    bool runScript(const std::string& text, std::string* error);
    /// Replaces the running scene with `screen`'s at the next frame.
    void open(const std::string& screen);

    double time() const { return m_sim.time(); }
    const FrameStats& stats() const { return m_stats; }
    /// Starts the wall clock over and forgets the frames so far.
    void resetStats();
    /// Stops the wall clock.
    void finish();

private:
    void touch(int phase, float x, float y);

    headless::Simulator m_sim;
    FrameStats m_stats;
    double m_end = 0;
    std::function<void()> m_afterFrame;
    std::function<void(int)> m_onRound;
    int m_rounds = 0;
    std::chrono::steady_clock::time_point m_wallStart;
    double m_gameStart = 0;
};

/// Plays `screen` for `seconds` of game time as a child would; false for an unknown screen.
/// Phases are answered right (most of the time); the menus get taps that stay on the screen.
bool playScreen(Player& player, const std::string& screen, double seconds);

/// Resident memory now and at its peak, in kB (from /proc/self/status).
long residentKb();
long peakResidentKb();
/// Starts the peak of resident memory over from now.
void resetPeakResident();

} // namespace bench
