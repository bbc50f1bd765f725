// SPDX-License-Identifier: Apache-2.0
// A Phase 2 visit in the simulator, with the few helpers the phase's tests share: the phase
// object, its log lines and sounds, waiting for the boards and tapping the piles and answers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/phases/phase2/Phase_2.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"

namespace p2test {

using headless::Options;
using headless::Simulator;
using nlohmann::json;

/// Touch input comes back 9 s after the phase is built (the opening voices end).
constexpr double kPlayable = 9.2;

/// Options that open Phase 2 straight away with `storedProgress` under the phase's key.
inline Options phaseOptions(int storedProgress = 0, uint32_t seed = 1) {
    Options o;
    o.seed = seed;
    o.start = "Phase_2";
    // The first-run marker keeps launch from writing 0 over the stored progress.
    o.sets = {{isFirst_Install, "1"}, {DoneValOfPhase2, std::to_string(storedProgress)}};
    return o;
}

class Visit {
public:
    explicit Visit(Options options = phaseOptions()) : sim(std::move(options)) {
        zbtest::startOrThrow(sim);
        started = true;
    }

    /// The running Phase 2 layer (null once another screen runs).
    Phase_2* phase() const { return dynamic_cast<Phase_2*>(sim.findNode("Phase_2")); }

    /// The log lines so far, with their times.
    std::vector<std::pair<double, std::string>> logs() const {
        std::vector<std::pair<double, std::string>> out;
        for (const json& e : sim.events("log"))
            out.emplace_back(e["t"].get<double>(), e["text"].get<std::string>());
        return out;
    }
    /// Times of the log lines equal to `text`, or starting with it when `prefix`.
    std::vector<double> logTimes(const std::string& text, bool prefix = false) const {
        std::vector<double> out;
        for (const auto& [t, line] : logs())
            if (prefix ? line.rfind(text, 0) == 0 : line == text) out.push_back(t);
        return out;
    }
    /// Files of the sound effects started so far, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const json& e : sim.events("sfx.play"))
            out.push_back(e["file"].get<std::string>());
        return out;
    }
    size_t soundCount(const std::string& file) const {
        size_t n = 0;
        for (const std::string& s : sounds())
            n += s == file;
        return n;
    }

    /// Steps frame by frame until `done` holds; false after `timeout` seconds.
    bool waitUntil(const std::function<bool()>& done, double timeout) {
        for (int i = 0; i < static_cast<int>(timeout * 60) && !done(); ++i)
            sim.frames(1);
        return done();
    }

    /// Answer buttons in play this round.
    int buttons() const { return phase()->middleCount > 0 ? 4 : 3; }
    /// The button showing the total, or -1.
    int rightButton() const {
        for (int i = 0; i < buttons(); ++i)
            if (phase()->answerButtons[i]->getTag() == phase()->blockTotal) return i;
        return -1;
    }
    /// A button in play showing another number, or -1.
    int wrongButton() const {
        for (int i = 0; i < buttons(); ++i)
            if (phase()->answerButtons[i]->getTag() != phase()->blockTotal) return i;
        return -1;
    }
    bool boardsUp() const {
        const Phase_2* p = phase();
        return std::fabs(p->answerButtons[0]->getScale() - designScale()) < 1e-4f && p->isTouchEnabled();
    }

    /// Taps every pile of the round (once its blocks have grown in) and waits until the answer
    /// boards stand and touch input is on.
    bool tapPilesAndWaitForBoards() {
        if (!waitUntil(
                [&] { return phase()->isTouchEnabled() && phase()->frontBlocks[0]->getScale() > 0.6f; }, 12))
            return false;
        sim.tapNode("frontBlocks[0]");
        sim.tapNode("frontBlocks[5]");
        if (phase()->middleCount > 0) sim.tapNode("middleBlocks[0]");
        return waitUntil([&] { return boardsUp(); }, 8);
    }
    void tapButton(int i) { sim.tapNode("answerButtons[" + std::to_string(i) + "]"); }

    /// One whole round answered right at the first try; returns the game time of the tap.
    double playRightRound() {
        EXPECT_TRUE(tapPilesAndWaitForBoards());
        const double t = sim.time();
        tapButton(rightButton());
        return t;
    }

    Simulator sim;
    /// Always true once built: a failed start throws out of the constructor.
    bool started = false;
};

} // namespace p2test
