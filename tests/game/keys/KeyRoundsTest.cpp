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
    /// A node's name; "*" the phase's next right tap; "" what is highlighted; null: no tap,
    /// only the random values after the wait.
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

// The trace without the key lines, which only the key round has.
std::vector<nlohmann::json> withoutKeys(const std::vector<nlohmann::json>& trace) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace)
        if (e.value("ev", "") != "key") out.push_back(e);
    return out;
}

// Plays `round` with keys: in the frames before each step, "right" moves the highlight until it
// is on the step's target, then "enter" taps it. Returns the names tapped, in order.
std::vector<std::string> playWithKeys(headless::Simulator& sim, const Round& round) {
    std::vector<std::string> tapped;
    for (const Step& step : round.steps) {
        if (!step.target) {
            run(sim, "frames " + std::to_string(framesOf(step.wait)));
            run(sim, randLine(step.rand));
            continue;
        }
        int frames = framesOf(step.wait);
        const int navigation = std::min(kNavigationFrames, frames);
        run(sim, "frames " + std::to_string(frames - navigation));
        if (!step.rand.empty()) run(sim, randLine(step.rand));
        auto wanted = [&]() -> std::string {
            if (std::string(step.target) == "*") {
                auto* phase = dynamic_cast<game::PhaseLayer*>(sim.findNode(round.start));
                return phase ? nameOf(phase->nextRightTap()) : "";
            }
            return step.target;
        };
        int left = navigation;
        if (std::string(step.target).empty() && sim.highlighted() == nullptr && left > 0) {
            run(sim, "key right");
            --left;
        }
        while (!std::string(step.target).empty() && nameOf(sim.highlighted()) != wanted() && left > 0) {
            run(sim, "key right");
            --left;
        }
        EXPECT_TRUE(std::string(step.target).empty() || nameOf(sim.highlighted()) == wanted())
            << "the highlight did not reach " << wanted() << " (on " << nameOf(sim.highlighted()) << ")";
        if (left > 0) run(sim, "frames " + std::to_string(left));
        tapped.push_back(nameOf(sim.highlighted()));
        run(sim, "key enter");
        run(sim, "frames 1"); // a tap's finger is down for one frame
    }
    run(sim, "frames " + std::to_string(framesOf(round.after)));
    return tapped;
}

// Plays the same round with taps on the nodes the keys tapped, at the same frames.
void playWithTaps(headless::Simulator& sim, const Round& round, const std::vector<std::string>& tapped) {
    size_t taps = 0;
    for (size_t i = 0; i < round.steps.size(); ++i) {
        const Step& step = round.steps[i];
        if (!step.target) {
            run(sim, "frames " + std::to_string(framesOf(step.wait)));
            run(sim, randLine(step.rand));
            continue;
        }
        const int frames = framesOf(step.wait);
        const int navigation = std::min(kNavigationFrames, frames);
        run(sim, "frames " + std::to_string(frames - navigation));
        if (!step.rand.empty()) run(sim, randLine(step.rand));
        if (navigation > 0) run(sim, "frames " + std::to_string(navigation));
        run(sim, "tapnode " + tapped[taps++]);
    }
    run(sim, "frames " + std::to_string(framesOf(round.after)));
}

const Round kRounds[] = {
    // The first play's throw, every fallen pin as the highlight goes from one to the next, the
    // total; the next round opens.
    {"Phase_1",
     {{3.5, "helpBoard"}, {4.5, "dogPins[0]"}, {0.3, ""}, {0.3, ""}, {0.3, ""}, {0.3, ""}, {1.5, "*"}},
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

TEST(KeyRounds, AKeyRoundTracesAsTheSameRoundTapped) {
    for (const Round& round : kRounds) {
        SCOPED_TRACE(round.start);
        std::vector<std::string> tapped;
        std::vector<nlohmann::json> keyTrace;
        {
            headless::Simulator sim(headless::Options{.start = round.start});
            ASSERT_TRUE(zbtest::started(sim));
            tapped = playWithKeys(sim, round);
            keyTrace = withoutKeys(sim.trace());
            ASSERT_FALSE(sim.gameFailed());
        }
        std::vector<nlohmann::json> tapTrace;
        {
            headless::Simulator sim(headless::Options{.start = round.start});
            ASSERT_TRUE(zbtest::started(sim));
            playWithTaps(sim, round, tapped);
            tapTrace = sim.trace();
        }
        ASSERT_EQ(keyTrace.size(), tapTrace.size());
        for (size_t i = 0; i < keyTrace.size(); ++i)
            ASSERT_EQ(keyTrace[i], tapTrace[i]) << "event " << i;
        // The round was played to its end: the learning record counted it.
        const std::string rounds = std::string("LearnPhase") + round.start[6] + "_Rounds";
        bool counted = false;
        for (const nlohmann::json& e : keyTrace)
            counted = counted || (e.value("ev", "") == "store.set" && e.value("key", "") == rounds);
        EXPECT_TRUE(counted) << "the round did not end";
    }
}

} // namespace
