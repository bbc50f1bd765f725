// SPDX-License-Identifier: Apache-2.0
// The list of what can be tapped now stays honest: in every state the scenario scripts reach,
// a tap at each listed place is taken by the game, and nothing under an open overlay is listed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/SimStart.h"
#include "game/app/TapTargets.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/Simulator.h"

namespace {

std::string readScenario(const std::string& name) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Scenario {
    const char* script;
    const char* start;
};
constexpr Scenario kScenarios[] = {
    {"title_screen.sim", ""},        {"level_screen.sim", "Level_screen"}, {"phase1_round.sim", "Phase_1"},
    {"phase2_round.sim", "Phase_2"}, {"phase3_round.sim", "Phase_3"},
};

// What the game does to the outside world, without the touch-end debug lines every tap writes.
std::vector<nlohmann::json> effects(const std::vector<nlohmann::json>& trace, size_t from) {
    std::vector<nlohmann::json> out;
    for (size_t i = from; i < trace.size(); ++i) {
        const nlohmann::json& e = trace[i];
        const std::string text = e.value("text", "");
        if (e.value("ev", "") == "log" && (text.rfind("ccp(", 0) == 0 || text.rfind("POSX", 0) == 0))
            continue;
        nlohmann::json without = e;
        without.erase("t");
        out.push_back(without);
    }
    return out;
}

game::TapTargets targetsOnShow() {
    return game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene());
}

// A simulator that has run the first `n` commands of `commands`.
struct Replay {
    headless::Simulator sim;
    Replay(const Scenario& s, const std::vector<headless::Command>& commands, size_t n)
        : sim(headless::Options{.start = s.start}) {
        zbtest::startOrThrow(sim);
        std::string error;
        for (size_t i = 0; i < n; ++i)
            if (!sim.execute(commands[i], &error)) throw std::runtime_error(error);
    }
};

constexpr int kSettleFrames = 90; // long enough for a tap's first sound (the hint voice waits 0.9 s)

TEST(TapTargets, EveryListedPlaceIsTakenInEveryScenarioState) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.script);
        std::vector<headless::Command> commands;
        std::string error;
        ASSERT_TRUE(headless::ScriptParser::parseScript(readScenario(s.script), commands, &error)) << error;
        for (size_t n = 0; n <= commands.size(); ++n) {
            // The states a script rests in: after each wait.
            const headless::CommandKind before = n > 0 ? commands[n - 1].kind : headless::CommandKind::None;
            if (before != headless::CommandKind::Wait && before != headless::CommandKind::Frames) continue;
            std::vector<nlohmann::json> untouched;
            size_t listed = 0;
            {
                Replay control(s, commands, n);
                listed = targetsOnShow().size();
                const size_t from = control.sim.trace().size();
                ASSERT_TRUE(control.sim.runLine("frames " + std::to_string(kSettleFrames), &error));
                untouched = effects(control.sim.trace(), from);
            }
            for (size_t t = 0; t < listed; ++t) {
                Replay tapped(s, commands, n);
                const game::TapTargets targets = targetsOnShow();
                ASSERT_EQ(targets.size(), listed);
                const std::string name = targets[t].node->getName();
                const std::optional<engine::Vec2> p = game::tapPoint(targets, t);
                ASSERT_TRUE(p) << name << " has no point of its own";
                const size_t from = tapped.sim.trace().size();
                ASSERT_TRUE(
                    tapped.sim.runLine("tap " + std::to_string(p->x) + " " + std::to_string(p->y), &error));
                ASSERT_TRUE(tapped.sim.runLine("frames " + std::to_string(kSettleFrames - 2), &error));
                EXPECT_NE(effects(tapped.sim.trace(), from), untouched)
                    << "after command " << n << ": a tap on the listed " << name << " changed nothing";
            }
        }
    }
}

} // namespace
