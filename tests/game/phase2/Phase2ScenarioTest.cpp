// SPDX-License-Identifier: Apache-2.0
// The replayable Phase 2 script plays its round as it says and ends at the next-phase arrow.
#include "Phase2Support.h"

#include <fstream>
#include <sstream>

namespace {

using namespace p2test;

// Runs a scenario script from disk through a Phase 2 visit, then checks in the recorded events
// that it gave one wrong and one right answer, drew another round and finished in `Phase_3`.
TEST(Phase2Scenario, RoundScriptPlaysWrongThenRightAndGoesOnToPhase3) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/phase2_round.sim");
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened also reads as empty text, so the test stops here.
    ASSERT_FALSE(text.str().empty());
    Options o;
    o.start = "Phase_2";
    Visit v(o);
    std::string error;
    ASSERT_TRUE(v.sim.runScript(text.str(), &error)) << error;
    EXPECT_FALSE(v.sim.gameFailed());
    EXPECT_EQ(v.logTimes("No_Total_VisibleBlk=4").size(), 1u);
    EXPECT_EQ(v.logTimes("incorrect!").size(), 1u);
    EXPECT_EQ(v.logTimes("Currect!").size(), 1u);
    EXPECT_EQ(v.logTimes("difficulty=0").size(), 1u) << "the next round was drawn";
    EXPECT_EQ(v.soundCount("Curtain Down.mp3"), 1u);
    EXPECT_EQ(v.sim.events("scene").back()["name"], "Phase_3");
}

} // namespace
