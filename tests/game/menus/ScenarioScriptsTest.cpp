// SPDX-License-Identifier: Apache-2.0
// The menu screens' replayable scenario scripts run to their end without an error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/headless/Simulator.h"
#include "MenuTestSupport.h"
#include "game/SimStart.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that.
std::string readScenario(const std::string& name) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MenuScenarios, ScriptsRunToTheirEnd) {
    struct Case {
        const char* script;
        const char* start;
        const char* lastScene;
    } cases[] = {
        {"level_screen.sim", "Level_screen", "Phase_2"},
        {"title_screen.sim", "", "Phase_1"},
    };
    for (const Case& c : cases) {
        std::string text = readScenario(c.script);
        // Without this check a script that could not be read would be run as an empty one.
        ASSERT_FALSE(text.empty()) << c.script;
        headless::Simulator sim(headless::Options{.start = c.start});
        ASSERT_TRUE(zbtest::started(sim));
        std::string error;
        // The message from the script goes into the failure text. gameFailed is asked separately,
        // and the last scene shows that the play really arrived, for example in Phase_2.
        EXPECT_TRUE(sim.runScript(text, &error)) << c.script << ": " << error;
        EXPECT_FALSE(sim.gameFailed()) << c.script;
        EXPECT_EQ(sim.events("scene").back()["name"], c.lastScene) << c.script;
    }
}

} // namespace
