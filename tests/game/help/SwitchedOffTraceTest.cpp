// SPDX-License-Identifier: Apache-2.0
// With both help switches off, a round with two wrong answers before the right one plays as the
// game played it before the help existed: each phase's trace equals the one recorded from that
// game, apart from the learning record's store writes. The traces in fixtures/help_off were
// written by the game of commit 2fe68f3 with its assets:
//   zumbalo-sim --start Phase_N --trace phaseN.jsonl phaseN.sim
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/EasierRounds.h"
#include "game/effects/CountWithMe.h"
#include "platform/headless/Simulator.h"
#include "platform/shell/TraceWriter.h"
#include "game/SimStart.h"

namespace {

using Json = nlohmann::json;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A store write of the learning record, which the game did not keep before.
bool learningRecordWrite(const Json& e) {
    if (!e["ev"].get<std::string>().starts_with("store.")) return false;
    const auto key = e.find("key");
    return key != e.end() && key->is_string() && key->get<std::string>().starts_with("LearnPhase");
}

/// The lines of `events` as the trace file writes them, learning record writes dropped.
std::vector<std::string> lines(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (const Json& e : events)
        if (!learningRecordWrite(e)) out.push_back(shell::TraceWriter::formatLine(e));
    return out;
}

TEST(HelpSwitchedOff, ARoundWithTwoWrongAnswersTracesAsBeforeTheHelp) {
    // Each phase's script and the trace the game wrote for it before the help existed.
    const std::string dir = std::string(ZB_TEST_FIXTURES) + "/help_off/";
    for (const std::string phase : {"1", "2", "3"}) {
        headless::Options options;
        options.start = "Phase_" + phase;
        options.sets = {{CountWithMe::kSwitchKey, "false"}, {game::EasierRounds::kSwitchKey, "false"}};
        headless::Simulator sim(options);
        ASSERT_TRUE(zbtest::started(sim)) << "Phase " << phase;
        std::string error;
        ASSERT_TRUE(sim.runScript(readFile(dir + "phase" + phase + ".sim"), &error))
            << "Phase " << phase << ": " << error;

        std::vector<Json> before;
        std::istringstream golden(readFile(dir + "phase" + phase + ".jsonl"));
        for (std::string line; std::getline(golden, line);)
            if (!line.empty()) before.push_back(Json::parse(line));
        ASSERT_FALSE(before.empty()) << "Phase " << phase;
        const std::vector<std::string> now = lines(sim.trace()), then = lines(before);
        EXPECT_EQ(now.size(), then.size()) << "Phase " << phase;
        for (size_t i = 0; i < std::min(now.size(), then.size()); ++i)
            ASSERT_EQ(now[i], then[i]) << "Phase " << phase << ", event " << i;
    }
}

} // namespace
