// SPDX-License-Identifier: Apache-2.0
// A round played with the keys alone gives the trace of the same round played with taps: the
// keys' press goes through a finger's touch path, so every sound, timer and store write is the
// same, at the same moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/SimStart.h"
#include "game/app/PhaseLayer.h"
#include "platform/headless/Simulator.h"

namespace {

/// One thing of a round to tap after a wait.
struct Step {
    double wait; ///< seconds after the last step
    /// A node's name; "*" the phase's next right tap; "~PART" any node whose name holds PART;
    /// null: no tap, only the random values after the wait.
    const char* target;
    std::vector<uint32_t> rand = {};
};

struct Round {
    const char* start;
    std::vector<Step> steps;
    double after; ///< seconds played after the last step
};

// The frames before a step in which the keys move the highlight onto its target.
constexpr int kNavigationFrames = 16;

int framesOf(double seconds) {
    return static_cast<int>(seconds * 60 + 0.5);
}

std::string nameOf(const engine::Node* node) {
    return node ? node->getName() : "";
}

void run(headless::Simulator& sim, const std::string& line) {
    std::string error;
    ASSERT_TRUE(sim.runLine(line, &error)) << line << ": " << error;
}

std::string randLine(const std::vector<uint32_t>& values) {
    std::string line = "rand";
    for (uint32_t v : values)
        line += " " + std::to_string(v);
    return line;
}

// The trace without the key, switch, press and highlight lines, which only the input round has
// (a tapped round with scanning on has highlight lines of its own scan).
bool isInput(const nlohmann::json& e) {
    const std::string ev = e.value("ev", "");
    return ev == "key" || ev == "switch" || ev == "press" || ev == "highlight";
}
std::vector<nlohmann::json> withoutInputs(const std::vector<nlohmann::json>& trace) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace)
        if (!isInput(e)) out.push_back(e);
    return out;
}

// A round played with keys or the switch, and the same round as a finger plays it: every line
// of the one has its counterpart in the other, taking the same frames (a navigation key is a
// frame of waiting, a press a tap on the node the highlight was on).
struct TwoRounds {
    headless::Simulator& sim;
    std::vector<std::string> tapScript;

    void line(const std::string& l) {
        run(sim, l);
        tapScript.push_back(l);
    }
    void frames(int n) {
        if (n > 0) line("frames " + std::to_string(n));
    }
    void navigate(const std::string& key) {
        run(sim, "key " + key);
        tapScript.push_back("frames 1");
    }
    void press(const std::string& input) {
        tapScript.push_back("tapnode " + nameOf(sim.highlighted()));
        run(sim, input);
        run(sim, "frames 1"); // a tap's finger is down for one frame
    }
};

// True when the highlight is on the step's target.
bool onTarget(headless::Simulator& sim, const Round& round, const Step& step);

std::string wantedName(headless::Simulator& sim, const Round& round, const Step& step) {
    if (std::string(step.target) == "*") {
        auto* phase = dynamic_cast<game::PhaseLayer*>(sim.findNode(round.start));
        return phase ? nameOf(phase->nextRightTap()) : "";
    }
    return step.target;
}

bool onTarget(headless::Simulator& sim, const Round& round, const Step& step) {
    const std::string on = nameOf(sim.highlighted());
    if (step.target[0] == '~') return on.find(step.target + 1) != std::string::npos;
    return !on.empty() && on == wantedName(sim, round, step);
}

// Plays `round` with keys: in the frames before each step, "right" moves the highlight until it
// is on the step's target, then "enter" taps it.
std::vector<std::string> playWithKeys(headless::Simulator& sim, const Round& round) {
    TwoRounds two{sim, {}};
    for (const Step& step : round.steps) {
        const int frames = framesOf(step.wait);
        if (!step.target) {
            two.frames(frames);
            two.line(randLine(step.rand));
            continue;
        }
        const int navigation = std::min(kNavigationFrames, frames);
        two.frames(frames - navigation);
        int left = navigation;
        while (!onTarget(sim, round, step) && left > 0) {
            two.navigate("right"); // the first key shows the highlight where it starts
            --left;
        }
        EXPECT_TRUE(onTarget(sim, round, step))
            << "the highlight did not reach " << step.target << " (on " << nameOf(sim.highlighted()) << ")";
        two.frames(left);
        two.press("key enter");
    }
    two.frames(framesOf(round.after));
    return two.tapScript;
}

// Plays `round` with the switch in scanning mode: after each step's wait the scan goes on until
// it is on the step's target, and the switch taps it.
std::vector<std::string> playWithSwitch(headless::Simulator& sim, const Round& round) {
    TwoRounds two{sim, {}};
    constexpr int kLongestScan = 60 * 30;
    for (const Step& step : round.steps) {
        two.frames(framesOf(step.wait));
        if (!step.target) {
            two.line(randLine(step.rand));
            continue;
        }
        int waited = 0;
        while (!onTarget(sim, round, step) && waited < kLongestScan) {
            two.frames(1);
            ++waited;
        }
        EXPECT_LT(waited, kLongestScan) << "the scan never reached " << step.target;
        two.press("switch");
    }
    two.frames(framesOf(round.after));
    return two.tapScript;
}

const Round kRounds[] = {
    // The first play's throw, every fallen pin, the total; the next round opens.
    {"Phase_1",
     {{3.5, "helpBoard"},
      {4.5, "~Pins["},
      {0.3, "~Pins["},
      {0.3, "~Pins["},
      {0.3, "~Pins["},
      {0.3, "~Pins["},
      {1.5, "*"}},
     3.5},
    // Both piles, then the total.
    {"Phase_2", {{9.5, "*"}, {0.5, "*"}, {0.8, nullptr, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}}, {2, "*"}}, 12},
    // The two groups of the asked toys, then the sum.
    {"Phase_3",
     {{7.9, nullptr, {0}},
      {1.7, "toyItems[3]"},
      {1.6, "toyItems[0]"},
      {0.5, nullptr, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {2.2, "*"}},
     21},
};

// The trace of a round played by `play`, with the same round played with taps.
void expectTheTapRoundsTrace(const Round& round,
                             std::vector<std::string> (*play)(headless::Simulator&, const Round&),
                             const std::vector<std::pair<std::string, std::string>>& sets) {
    std::vector<std::string> tapScript;
    std::vector<nlohmann::json> inputTrace;
    {
        headless::Simulator sim(headless::Options{.sets = sets, .start = round.start});
        ASSERT_TRUE(zbtest::started(sim));
        tapScript = play(sim, round);
        inputTrace = withoutInputs(sim.trace());
        ASSERT_FALSE(sim.gameFailed());
    }
    std::vector<nlohmann::json> tapTrace;
    {
        headless::Simulator sim(headless::Options{.sets = sets, .start = round.start});
        ASSERT_TRUE(zbtest::started(sim));
        for (const std::string& line : tapScript)
            run(sim, line);
        tapTrace = withoutInputs(sim.trace());
    }
    ASSERT_EQ(inputTrace.size(), tapTrace.size());
    for (size_t i = 0; i < inputTrace.size(); ++i)
        ASSERT_EQ(inputTrace[i], tapTrace[i]) << "event " << i;
    // The round was played to its end: the learning record counted it.
    const std::string rounds = std::string("LearnPhase") + round.start[6] + "_Rounds";
    bool counted = false;
    for (const nlohmann::json& e : inputTrace)
        counted = counted || (e.value("ev", "") == "store.set" && e.value("key", "") == rounds);
    EXPECT_TRUE(counted) << "the round did not end";
}

TEST(KeyRounds, AKeyRoundTracesAsTheSameRoundTapped) {
    for (const Round& round : kRounds) {
        SCOPED_TRACE(round.start);
        expectTheTapRoundsTrace(round, playWithKeys, {});
    }
}

TEST(KeyRounds, ASwitchRoundInScanningModeTracesAsTheSameRoundTapped) {
    for (const Round& round : kRounds) {
        SCOPED_TRACE(round.start);
        expectTheTapRoundsTrace(round, playWithSwitch, {{"SwitchScanning", "true"}});
    }
}

// A key held down takes one press: the repeats the platform sends while Enter, Tab or Escape is
// held change nothing, so the held key traces as one press and frames of waiting, and leaves
// the highlight where one press does.
TEST(KeyRounds, AHeldKeyTakesOnePress) {
    const struct Case {
        const char* start;
        const char* key;
    } cases[] = {
        {"Main_screen", "enter"},   // the play button; held on, it would tap the level screen too
        {"Level_screen", "tab"},    // one step of the highlight
        {"Level_screen", "escape"}, // back to the title once; again, it would close the window
    };
    constexpr int kRepeats = 90; // a second and a half of the platform's repeats
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ", " + c.key);
        std::vector<nlohmann::json> traces[2];
        std::string on[2];
        for (const bool held : {false, true}) {
            headless::Simulator sim(headless::Options{.start = c.start});
            ASSERT_TRUE(zbtest::started(sim));
            run(sim, "wait 3.5");
            run(sim, "key tab"); // shows the highlight where it starts
            run(sim, std::string("key ") + c.key);
            for (int i = 0; i < kRepeats; ++i)
                run(sim, held ? std::string("key ") + c.key + " repeat" : "frames 1");
            run(sim, "wait 2");
            traces[held] = withoutInputs(sim.trace());
            on[held] = nameOf(sim.highlighted());
        }
        EXPECT_EQ(traces[true], traces[false]);
        EXPECT_EQ(on[true], on[false]);
    }
}

} // namespace
