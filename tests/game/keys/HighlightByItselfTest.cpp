// SPDX-License-Identifier: Apache-2.0
// Where the highlight goes by itself as the game changes under it: where it starts on each
// screen and overlay, a thing away for a moment keeps it, a thing used up hands it on to the
// next useful one, an overlay gives it back when it closes, and it never lands by itself on a
// way out, where the next press would leave the round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "game/SimStart.h"
#include "game/app/TapTargets.h"
#include "platform/headless/Simulator.h"

namespace {

std::string highlighted(const headless::Simulator& sim) {
    return sim.highlighted() ? sim.highlighted()->getName() : "";
}

bool listed(const engine::Node* node) {
    for (const game::TapTarget& t :
         game::tapTargetsOnShow(engine::Director::getInstance()->getRunningScene()))
        if (t.node.get() == node) return true;
    return false;
}

bool written(const headless::Simulator& sim, const std::string& key) {
    for (const nlohmann::json& e : sim.events("store.set"))
        if (e.value("key", "") == key) return true;
    return false;
}

// Runs a simulator line, or "until NAME": the right arrow until the highlight is on NAME.
void run(headless::Simulator& sim, const std::string& line) {
    std::string error;
    if (line.rfind("until ", 0) == 0) {
        const std::string name = line.substr(6);
        for (int i = 0; i < 40 && highlighted(sim) != name; ++i)
            ASSERT_TRUE(sim.runLine("key right", &error)) << error;
        ASSERT_EQ(highlighted(sim), name);
        return;
    }
    ASSERT_TRUE(sim.runLine(line, &error)) << line << ": " << error;
}

// Phase 1's first play with the keys: Enter throws, then Enter on each of the five fallen pins,
// the highlight going on from pin to pin by itself.
const std::vector<std::string> kPinsCounted = {
    "wait 3.5",  "key tab",  "key enter", "wait 4.5", "until dogPins[0]", "key enter", "wait 0.3",
    "key enter", "wait 0.3", "key enter", "wait 0.3", "key enter",        "wait 0.3",  "key enter",
};
// Phase 2 with both piles tapped by a finger, the answers up and the highlight shown on them.
const std::vector<std::string> kPhase2Answers = {
    "wait 9.5", "tapnode frontBlocks[0]",     "wait 0.5", "tapnode frontBlocks[5]",
    "wait 0.8", "rand 9 8 7 6 5 4 3 2 1 0 1", "wait 2",   "key tab",
};
// The title with the settings panel open, the gate's answer 0, 1, 2, 3 drawn next.
const std::vector<std::string> kPanelOpen = {
    "wait 3.5", "key tab", "tapnode settingsButton", "wait 1.1", "rand 0 0 0 0 0 0 0 0 0 0 0 0 0",
};

enum class Input { Keys, Scanning };

// What the child sees of the highlight at the end.
enum class Shown {
    // The ring on a thing a press taps.
    Listed,
    // The ring on a thing on show but not listed now (away for a moment, coming in): a press waits.
    Away,
    // On a thing still coming into the window: no ring yet, a press waits.
    OutOfSight,
    // No highlight, no ring: a press taps nothing.
    Nothing,
};

struct Case {
    const char* what;
    const char* start;
    Input input;
    std::vector<std::string> lines;
    const char* highlighted; ///< "" for nothing
    Shown shown;
    const char* screen;            ///< the screen still running at the end
    const char* written = nullptr; ///< a store key the lines must have written
};

std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const Case kCases[] = {
    {"the title starts on the play button",
     "Main_screen",
     Input::Keys,
     {"wait 4", "key tab"},
     "playButton",
     Shown::Listed,
     "Main_screen"},
    {"the level screen starts on the level to play",
     "Level_screen",
     Input::Keys,
     {"wait 2", "key tab"},
     "level1Button",
     Shown::Listed,
     "Level_screen"},
    {"a round's start, only the next-phase arrow and home listed: on nothing, and Enter stays",
     "Phase_1",
     Input::Keys,
     {"wait 1", "key tab", "key enter", "wait 1.5"},
     "",
     Shown::Nothing,
     "Phase_1"},
    {"... then on the board once it is listed",
     "Phase_1",
     Input::Keys,
     {"wait 1", "key tab", "wait 2.5"},
     "helpBoard",
     Shown::Listed,
     "Phase_1"},
    {"Phase 3's start, only home listed: Enter stays",
     "Phase_3",
     Input::Keys,
     {"wait 2", "key tab", "key enter", "wait 1"},
     "",
     Shown::Nothing,
     "Phase_3"},
    {"a pile coming in is waited for",
     "Phase_2",
     Input::Keys,
     {"wait 1", "key tab"},
     "frontBlocks[3]",
     Shown::Away,
     "Phase_2"},
    {"after the last pin Enter waits for the rising answer, never the home button", "Phase_1", Input::Keys,
     with(kPinsCounted, {"key enter", "wait 0.3", "key enter", "wait 0.1"}), "rightNumber", Shown::OutOfSight,
     "Phase_1"},
    {"... and the Enter once it is up is the right answer", "Phase_1", Input::Keys,
     with(kPinsCounted, {"key enter", "wait 1.5", "key enter", "wait 0.1"}), "rightNumber", Shown::Away,
     "Phase_1", "LearnPhase1_Rounds"},
    {"the answers away for a wrong one's feedback keep the highlight", "Phase_2", Input::Keys,
     with(kPhase2Answers, {"tapnode answerButtons[0]", "wait 0.5"}), "answerButtons[1]", Shown::Away,
     "Phase_2"},
    {"... and it is on the same answer when they are back", "Phase_2", Input::Keys,
     with(kPhase2Answers, {"tapnode answerButtons[0]", "wait 1.5"}), "answerButtons[1]", Shown::Listed,
     "Phase_2"},
    {"the gate starts on its first key, not on its close button", "Main_screen", Input::Keys,
     with(kPanelOpen, {"tapnode shareButton"}), "keys[0]", Shown::Listed, "Main_screen"},
    {"the language popup starts on a language",
     "Main_screen",
     Input::Keys,
     {"wait 4", "key tab", "until languageButton", "key enter", "wait 1"},
     "languageButtons[0]",
     Shown::Listed,
     "Main_screen"},
    {"a closed overlay gives the highlight back to what opened it",
     "Main_screen",
     Input::Keys,
     {"wait 4", "key tab", "until languageButton", "key enter", "wait 1", "key right", "tapnode closeButton",
      "wait 1.5"},
     "languageButton",
     Shown::Listed,
     "Main_screen"},
    {"scanning, the restart after a toy is taken waits rather than sit on home",
     "Phase_3",
     Input::Scanning,
     {"wait 7.9", "rand 0", "wait 1.6", "until toyItems[3]", "switch", "frames 3"},
     "",
     Shown::Nothing,
     "Phase_3"},
    {"scanning, after a pin the scan goes over the other pins before the next-phase arrow",
     "Phase_1",
     Input::Scanning,
     {"wait 3.5", "until helpBoard", "switch", "wait 4.5", "until dogPins[0]", "switch", "wait 1.6"},
     "dogPins[2]",
     Shown::Listed,
     "Phase_1"},
    {"scanning waits while a round's start lists only the home button",
     "Phase_3",
     Input::Scanning,
     {"wait 5"},
     "",
     Shown::Nothing,
     "Phase_3"},
    {"scanning, the answers away for a wrong one's feedback keep the ring", "Phase_2", Input::Scanning,
     with(kPhase2Answers, {"until answerButtons[1]", "tapnode answerButtons[0]", "wait 0.5"}),
     "answerButtons[1]", Shown::Away, "Phase_2"},
};

Shown shownNow(headless::Simulator& sim) {
    if (!sim.highlighted()) return Shown::Nothing;
    if (listed(sim.highlighted())) return Shown::Listed;
    const engine::Node* ring = sim.findNode("keyHighlight");
    engine::DrawList quads;
    if (ring) quads.visit(ring, engine::AffineTransform(), 1, false);
    return quads.quads().empty() ? Shown::OutOfSight : Shown::Away;
}

TEST(HighlightByItself, GoesWhereAChildWouldWantIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> sets;
        if (c.input == Input::Scanning) sets.push_back({"SwitchScanning", "true"});
        headless::Simulator sim(headless::Options{.sets = sets, .start = c.start});
        ASSERT_TRUE(zbtest::started(sim));
        for (const std::string& line : c.lines)
            ASSERT_NO_FATAL_FAILURE(run(sim, line));
        EXPECT_EQ(highlighted(sim), c.highlighted);
        EXPECT_EQ(static_cast<int>(shownNow(sim)), static_cast<int>(c.shown))
            << "0 listed, 1 away, 2 out of sight, 3 nothing";
        EXPECT_EQ(engine::sceneDisplayName(sim.runningScene()), c.screen);
        if (c.written) {
            EXPECT_TRUE(written(sim, c.written)) << c.written;
        }
    }
}

} // namespace
