// SPDX-License-Identifier: Apache-2.0
// The grown-ups' part of the title screen, played through the simulator: the parental gate
// (every way out, the right answer, a new question each time, every language and window
// shape), the learning record of each phase (counted at the end of rounds, kept over a
// restart), the corner's reset of one phase, and share waiting for the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/store/Plist.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/app/LearningRecord.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase3/Phase_3.h"
#include "game/screens/GrownUpsCorner.h"
#include "game/app/EasierRounds.h"
#include "game/app/SwitchScan.h"
#include "game/effects/CountWithMe.h"
#include "game/screens/Main_screen.h"
#include "game/screens/commonProgressBar.h"
#include "game/screens/ParentalGate.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "support/FaultyFileSystem.h"
#include "../phase2/Phase2Support.h"
#include "game/SimStart.h"

namespace {

using game::LearningRecord;
using headless::Options;
using headless::Simulator;
using nlohmann::json;

// A title screen that takes taps, with the helpers a grown-up's way in needs.
class Title {
public:
    explicit Title(Options options = {}) : sim(std::move(options)) {
        std::string error;
        // EXPECT is used because gtest's fatal assertions return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(sim.startup(&error)) << error;
        // The options were moved into the simulator, so the start screen is read back from there
        // and not from the parameter.
        if (sim.options().start.empty()) {
            // From the splash: the title screen is built after 1.1 s and takes touches 1.7 s later.
            sim.wait(3.0);
        } else {
            sim.wait(2.0);
        }
    }
    // The three lookups search the scene anew at each call and give null when the node is gone, so
    // tests can use them to ask whether a layer is open.
    Main_screen* title() const { return dynamic_cast<Main_screen*>(sim.findNode("Main_screen")); }
    ParentalGate* gate() const { return dynamic_cast<ParentalGate*>(sim.findNode("ParentalGate")); }
    GrownUpsCorner* corner() const { return dynamic_cast<GrownUpsCorner*>(sim.findNode("GrownUpsCorner")); }

    // A failed ASSERT in these helpers leaves only the helper; the calling test carries on with
    // the failure recorded.
    void openPanel() {
        ASSERT_TRUE(sim.tapNode("settingsButton"));
        sim.wait(1.1);
    }
    // Opens the gate through the lock (the panel must be open).
    void openGate() {
        ASSERT_TRUE(sim.tapNode("lockButton"));
        ASSERT_NE(gate(), nullptr);
    }
    // The keys array is indexed by the digit a key stands for, not by its place on the shuffled
    // keypad.
    void tapKey(int digit) { ASSERT_TRUE(sim.tapNode("keys[" + std::to_string(digit) + "]")); }
    // Taps the first `digits` digits of the open gate's answer.
    void answer(int digits = ParentalGate::kAnswerDigits) {
        ParentalGate* g = gate();
        ASSERT_NE(g, nullptr);
        // The digits are copied first because the last right key closes the gate, and g must not
        // be read after that.
        const std::vector<int> digitsToTap(g->answer, g->answer + digits);
        for (int d : digitsToTap)
            tapKey(d);
    }
    // A digit that is not the next one of the open gate's answer.
    int wrongDigit() const { return (gate()->answer[gate()->entered] + 1) % ParentalGate::kKeys; }
    // Callers pass a trace length taken earlier, so only lines logged after that moment are
    // returned.
    std::vector<std::string> logsSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < sim.trace().size(); ++i)
            if (sim.trace()[i]["ev"] == "log") out.push_back(sim.trace()[i]["text"]);
        return out;
    }
    // The whole line has to match; a partial match does not count.
    bool logged(size_t from, const std::string& line) const {
        std::vector<std::string> logs = logsSince(from);
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
    size_t hostCallsSince(size_t from, const std::string& method) const {
        size_t n = 0;
        for (size_t i = from; i < sim.trace().size(); ++i)
            n += sim.trace()[i]["ev"] == "host" && sim.trace()[i]["method"] == method;
        return n;
    }

    Simulator sim;
};

// Starting on the title screen skips the splash, which makes the Title constructor take its
// shorter wait.
Options titleOptions() {
    Options o;
    o.start = "Main_screen";
    return o;
}

// Every case holds a way to leave as a function, plus the log line it must produce; the checks
// after it are the same for all of them.
TEST(ParentalGate, EveryWayOutButTheRightAnswerOpensNothing) {
    struct Case {
        const char* name;
        void (*leave)(Title&);
        const char* log;
    } cases[] = {
        {"wrong first key", [](Title& t) { t.tapKey(t.wrongDigit()); }, "Parental gate: closed (wrong key)"},
        {"wrong last key",
         [](Title& t) {
             // Three right digits leave the gate waiting for the fourth, and wrongDigit reads that
             // position, so only the last key is wrong.
             t.answer(3);
             t.tapKey(t.wrongDigit());
         },
         "Parental gate: closed (wrong key)"},
        {"time out",
         [](Title& t) {
             t.answer(2);
             // With a limit of 30 s this waits 29.8 s, then 0.2 s more, so the gate is checked on
             // both sides of the limit.
             t.sim.wait(ParentalGate::kTimeoutSeconds - 0.2);
             EXPECT_NE(t.gate(), nullptr) << "still open just before 30 s";
             t.sim.wait(0.2);
         },
         "Parental gate: closed (time out)"},
        {"close button", [](Title& t) { ASSERT_TRUE(t.sim.tapNode("ParentalGate/closeButton")); },
         "Parental gate: closed (close button)"},
        {"back key", [](Title& t) { t.sim.back(); }, "Parental gate: closed (back key)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Title t(titleOptions());
        t.openPanel();
        // Taken before the gate opens, so the log checks below see this attempt alone.
        size_t from = t.sim.trace().size();
        t.openGate();
        c.leave(t);
        EXPECT_EQ(t.gate(), nullptr);
        EXPECT_EQ(t.corner(), nullptr);
        // The title's own pointer must be cleared as well as the node removed, or it would still
        // refer to a closed layer.
        EXPECT_EQ(t.title()->grownUpsLayer, nullptr);
        EXPECT_TRUE(t.logged(from, c.log));
        EXPECT_FALSE(t.logged(from, "Parental gate: passed"));
        // The title screen is itself again: the back key goes to the host, the lock opens a new gate.
        EXPECT_NE(t.title(), nullptr);
        t.openGate();
    }
}

TEST(ParentalGate, TheRightAnswerOpensTheCornerAndNoSoundTellsAKey) {
    Title t(titleOptions());
    t.openPanel();
    t.openGate();
    size_t from = t.sim.trace().size();
    t.answer(3);
    EXPECT_NE(t.gate(), nullptr);
    EXPECT_EQ(t.corner(), nullptr);
    // Three keys are in, so the gate expects answer[3]; answer[0] is a different digit and must
    // close it.
    t.tapKey(t.gate()->answer[0]); // its digits differ: the first one again is a wrong key
    EXPECT_EQ(t.gate(), nullptr);
    EXPECT_EQ(t.corner(), nullptr) << "a repeated first digit is a wrong key";

    t.openGate();
    // Moved forward so that the sounds of the failed attempt are not counted with those of the
    // right answer.
    from = t.sim.trace().size();
    t.answer();
    EXPECT_EQ(t.gate(), nullptr);
    ASSERT_NE(t.corner(), nullptr);
    EXPECT_TRUE(t.logged(from, "Parental gate: passed"));
    // A set folds repeated sounds together, so one element at the end means that all the keys
    // tapped sounded alike.
    std::set<std::string> sounds;
    for (size_t i = from; i < t.sim.trace().size(); ++i)
        if (t.sim.trace()[i]["ev"] == "sfx.play") sounds.insert(t.sim.trace()[i]["file"]);
    EXPECT_EQ(sounds, std::set<std::string>{"Other button.mp3"}) << "the same click for every key";

    // The corner covers the title: a tap on the play button's place reaches nothing under it.
    t.sim.tap(357, 150);
    t.sim.wait(1);
    EXPECT_NE(t.title(), nullptr);
    EXPECT_NE(t.corner(), nullptr);
    // With the corner open, the back key closes the corner and leaves the title screen in place.
    t.sim.back();
    EXPECT_EQ(t.corner(), nullptr);
    EXPECT_EQ(t.title()->grownUpsLayer, nullptr);
}

TEST(ParentalGate, EachOpeningAsksANewQuestionOnANewKeypad) {
    Title t(titleOptions());
    t.openPanel();
    std::set<std::vector<int>> answers, keypads;
    for (int i = 0; i < 8; ++i) {
        t.openGate();
        ParentalGate* g = t.gate();
        // Both arrays are copied, since the gate is closed before the sets are compared.
        std::vector<int> answer(g->answer, g->answer + ParentalGate::kAnswerDigits);
        std::vector<int> keypad(g->keypad, g->keypad + ParentalGate::kKeys);
        // A set drops repeats, so equal sizes mean that no digit occurs twice in the answer.
        EXPECT_EQ(std::set<int>(answer.begin(), answer.end()).size(), answer.size()) << "digits differ";
        // Sorting a copy shows that the keypad holds all ten digits once, while the unsorted order
        // is kept for the comparison between openings.
        std::vector<int> sorted = keypad;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        answers.insert(answer);
        keypads.insert(keypad);
        // The gate has to be closed before the next pass, because it covers the lock that opens
        // it.
        ASSERT_TRUE(t.sim.tapNode("ParentalGate/closeButton"));
    }
    // Four different digits in order allow 10 x 9 x 8 x 7 = 5040 answers, so eight openings should
    // give eight different ones.
    EXPECT_EQ(answers.size(), 8u);
    EXPECT_EQ(keypads.size(), 8u);

    // The engine's injected draws choose both: the answer 0, 1, 2, 3 and the keypad in order.
    t.sim.rand(std::vector<uint32_t>(13, 0));
    // The draws have to be queued before this call, because the gate picks its question and keypad
    // as it opens.
    t.openGate();
    EXPECT_EQ(std::vector<int>(t.gate()->answer, t.gate()->answer + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<int>(t.gate()->keypad, t.gate()->keypad + 10),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The full measurement is scripts/monkey-gate; here a short run shows that random taps reach
// the keys and end attempts on wrong ones, and that they do not get through.
TEST(ParentalGate, TheMonkeysRandomTapsDoNotGetThrough) {
    Title t(titleOptions());
    headless::Monkey monkey(t.sim, 11);
    headless::GateReport report = monkey.tryGate(1000);
    EXPECT_EQ(report.attempts, 1000u);
    // Four keys out of ten in the right order come up once in 10 x 10 x 10 x 10 tries, so 1000
    // attempts give about 0.1 passes; the limit of 2 leaves room for luck.
    EXPECT_LE(report.passed, 2u) << "about one in 10,000 may pass";
    // Fewer than 50 of the 1000 attempts may run out of time; more would mean that the taps mostly
    // miss the keys.
    EXPECT_LT(report.timedOut, report.attempts / 20) << "the taps reach the keys";
    EXPECT_GE(report.taps, report.attempts);
    EXPECT_NE(t.title(), nullptr) << "no tap reached the title screen under the gate";
}

TEST(ParentalGate, WordsInEveryLanguageReadInItsDirection) {
    // The position of a code is its LanguageID, which the ASSERT below confirms before anything is
    // looked up by id.
    const char* codes[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"};
    for (int id = 0; id <= 10; ++id) {
        SCOPED_TRACE(codes[id]);
        Options o = titleOptions();
        o.lang = codes[id];
        Title t(o);
        ASSERT_EQ(LanguageID, id);
        t.openPanel();
        t.openGate();
        ParentalGate* g = t.gate();
        // The expected words come straight from the strings file, so the labels are checked
        // without going through the game's own lookup.
        engine::PlistValue strings = engine::plist::load("MultiLanguage.plist");
        for (int i = 0; i < ParentalGate::kAnswerDigits; ++i) {
            const char* word = ParentalGate::kDigitWords[g->answer[i]];
            // The table is indexed first by the English word, then by language id.
            const engine::PlistValue& text = strings[word][static_cast<size_t>(id)];
            ASSERT_TRUE(text.isString()) << word;
            EXPECT_EQ(g->answerWords[i]->getString(), text.asString());
            if (i > 0) {
                // The sign of the distance between neighbouring words gives the reading direction:
                // positive runs to the right, negative to the left.
                const float step = g->answerWords[i]->getPositionX() - g->answerWords[i - 1]->getPositionX();
                // Index 8 is "ar", the one language here laid out from right to left.
                if (id == 8)
                    EXPECT_LT(step, 0) << "Arabic reads right to left";
                else
                    EXPECT_GT(step, 0);
            }
        }
        EXPECT_EQ(g->instruction->getString(),
                  strings["Tap these numbers in order"][static_cast<size_t>(id)].asString());
    }
}

// World boxes are in design units, which stay 1024 by 768 whatever the window, so the same limits
// hold for all the shapes.
TEST(ParentalGate, KeysAndTheLockFitEveryWindowShape) {
    struct Shape {
        int w, h;
    } shapes[] = {{1024, 768}, {2048, 1536}, {1136, 640}, {2436, 1125}, {1280, 800}, {960, 640}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Options o = titleOptions();
        o.windowWidth = s.w;
        o.windowHeight = s.h;
        Title t(o);
        t.openPanel();
        // The lock folds out clear of the gear and the row of three.
        engine::Rect lock = t.sim.findNode("lockButton")->getWorldBoundingBox();
        for (const char* other : {"settingsButton", "musicButton", "effectsButton", "shareButton"})
            EXPECT_FALSE(lock.intersectsRect(t.sim.findNode(other)->getWorldBoundingBox())) << other;
        // Only the left and top edges are checked for the lock.
        EXPECT_GE(lock.getMinX(), 0);
        EXPECT_LE(lock.getMaxY(), 768);
        t.openGate();
        std::vector<engine::Rect> boxes;
        for (int d = 0; d < ParentalGate::kKeys; ++d)
            boxes.push_back(t.gate()->keys[d]->getWorldBoundingBox());
        // The close button joins the ten keys, so it is held to the same size and may not overlap
        // any of them.
        boxes.push_back(t.gate()->closeButton->getWorldBoundingBox());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const engine::Rect& b = boxes[i];
            EXPECT_GE(b.getMinX(), 0);
            EXPECT_LE(b.getMaxX(), 1024);
            EXPECT_GE(b.getMinY(), 0);
            EXPECT_LE(b.getMaxY(), 768);
            EXPECT_GE(std::min(b.size.width, b.size.height), 90) << "a large target";
            // Starting j after i compares each pair once, 55 pairs for 11 boxes, and never a box
            // with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(b.intersectsRect(boxes[j])) << i << " and " << j;
        }
        // Answering through real taps also shows that the keys can be reached in this window
        // shape.
        t.answer();
        EXPECT_NE(t.corner(), nullptr);
    }
}

// One round of each phase answered after a wrong answer, then one right at the first try.
// Each phase is played its own way: Phase 1's pins and number buttons, Phase 2's piles and
// boards, and Phase 3's number buttons over a sum the test sets.
void playPhase1Round(Simulator& sim, bool wrongFirst) {
    ASSERT_TRUE(sim.start("Phase_1"));
    // The screen is looked up at each use, so no pointer is kept across the frames that run in
    // between.
    auto p = [&] { return dynamic_cast<Phase_1*>(sim.findNode("Phase_1")); };
    const char* pins[] = {"dogPins[0]", "dogPins[1]", "dogPins[2]", "boyPins[0]", "boyPins[1]", "boyPins[2]"};
    // dogCount is 0 until the round is set up, and without that test 0 >= 0 would end the loop at
    // once. The cap of 1800 taps keeps a stuck round from hanging the test.
    for (int i = 0; i < 60 * 30 && (p()->dogCount == 0 || p()->countedPins < p()->dogCount + p()->boyCount);
         ++i) {
        // The result is ignored on purpose: the six pins are tapped in turn, whether or not one
        // can be tapped at that moment.
        sim.tapNode(pins[i % 6]);
        sim.frames(5);
    }
    // Tells a finished count from a loop that ran out of tries.
    ASSERT_EQ(p()->countedPins, p()->dogCount + p()->boyCount);
    sim.wait(2.0); // the number buttons rise
    if (wrongFirst) {
        ASSERT_TRUE(sim.tapNode("wrongButtonA"));
        // Gives the reaction to the wrong answer time to end before the right button is tapped.
        sim.wait(1.2);
    }
    ASSERT_TRUE(sim.tapNode("rightNumber"));
    sim.wait(0.5);
}

void playPhase2Round(p2test::Visit& v, bool wrongFirst) {
    ASSERT_TRUE(v.tapPilesAndWaitForBoards());
    if (wrongFirst) {
        v.tapButton(v.wrongButton());
        // Touches are off after a wrong answer, and a tap made before they return would be lost.
        ASSERT_TRUE(v.waitUntil([&] { return v.phase()->isTouchEnabled(); }, 3));
    }
    v.tapButton(v.rightButton());
    // The wait lets the round finish, so that a following call finds the next one.
    v.sim.wait(6);
}

void playPhase3Round(Simulator& sim, bool wrongFirst, int total) {
    // Unlike the Phase 1 helper this one does not start the screen; the caller does it once and
    // plays both rounds in the same visit.
    auto* p = dynamic_cast<Phase_3*>(sim.findNode("Phase_3"));
    ASSERT_NE(p, nullptr);
    // Waits for the screen to take touches, for 1800 frames at most; the sum is replaced only
    // after that.
    for (int i = 0; i < 60 * 30 && !p->isTouchEnabled(); ++i)
        sim.frames(1);
    // The total is overwritten first, because the call below lays out the answer buttons from it.
    p->sumTotal = total;
    p->NumberBoardsdisplay();
    sim.wait(1.6);
    // Buttons carry their number as tag. With three buttons two are wrong, and the later of them
    // is kept.
    int right = -1, wrong = -1;
    for (int i = 0; i < 3; ++i)
        (p->answerButtons[i]->getTag() == total ? right : wrong) = i;
    // If no button shows the total, the test stops here instead of tapping index -1.
    ASSERT_GE(right, 0);
    if (wrongFirst) {
        ASSERT_TRUE(sim.tapNode("answerButtons[" + std::to_string(wrong) + "]"));
        sim.wait(1.2);
    }
    ASSERT_TRUE(sim.tapNode("answerButtons[" + std::to_string(right) + "]"));
    sim.wait(0.5);
}

TEST(LearningRecord, RoundsOfEachPhaseAreCountedAndKeptOverARestart) {
    zbtest::TempDir data;
    // Indexed by phase number, so entry 0 stays unused.
    int largest[4] = {};
    {
        Options o = p2test::phaseOptions();
        o.dataDir = data.path().string();
        o.date = 20261224;
        p2test::Visit v(o);
        playPhase2Round(v, true);
        // The piles are drawn by the game, so the expected largest number is read from the round
        // that was played.
        largest[2] = v.phase()->blockTotal;
        playPhase2Round(v, false);
        largest[2] = std::max(largest[2], v.phase()->blockTotal);
        // The first round has a wrong answer and the second has none, the same pattern as in the
        // other phases.
        for (bool wrongFirst : {true, false}) {
            playPhase1Round(v.sim, wrongFirst);
            largest[1] = std::max(largest[1], dynamic_cast<Phase_1*>(v.sim.findNode("Phase_1"))->countedPins);
        }
        ASSERT_TRUE(v.sim.start("Phase_3"));
        playPhase3Round(v.sim, true, 7);
        // Leaves time for the next round to come up before its sum is replaced.
        v.sim.wait(20);
        playPhase3Round(v.sim, false, 4);
        // The second round's 4 must not lower the 7 of the first.
        largest[3] = 7;
    }
    // A new process: the title screen's reset of the progress keys leaves the record alone.
    Options o = titleOptions();
    // The same directory is all that links the two runs, so what is read below has come from disk.
    o.dataDir = data.path().string();
    Title t(o);
    for (int phase = 1; phase <= 3; ++phase) {
        SCOPED_TRACE(phase);
        LearningRecord::Phase r = LearningRecord::read(phase);
        EXPECT_EQ(r.rounds, 2);
        // Two rounds were played, and the one with a wrong answer counts as a round but not as a
        // first try.
        EXPECT_EQ(r.firstTry, 1);
        EXPECT_EQ(r.largestNumber, largest[phase]);
        EXPECT_EQ(r.lastDay, 20261224);
        EXPECT_EQ(r.highestStep, 0);
    }
    t.openPanel();
    t.openGate();
    t.answer();
    ASSERT_NE(t.corner(), nullptr);
    // Rows count from 0, so rows[2] shows phase 3.
    const GrownUpsCorner::Row& row = t.corner()->rows[2];
    EXPECT_EQ(row.rounds->getString(), "2");
    EXPECT_EQ(row.firstTry->getString(), "1");
    EXPECT_EQ(row.largestNumber->getString(), "7");
    // The day is stored as the number 20261224 and shown with dashes.
    EXPECT_EQ(row.lastDay->getString(), "2026-12-24");
}

TEST(LearningRecord, TheHighestStepIsKeptWithTheProgressBarsFlush) {
    Options o = p2test::phaseOptions(4);
    // The record starts at 6, so the steps below lie under it, on it and above it.
    o.sets.push_back({LearningRecord::key(2, "HighestStep"), "6"});
    p2test::Visit v(o);
    v.sim.wait(p2test::kPlayable);
    // Steps 5 and 6 change nothing; step 7 is the new highest, written with the bar's own flush.
    for (int step : {5, 6, 7}) {
        size_t flushes = v.sim.events("store.flush").size();
        commonProgressBar* bar = v.phase()->getProgressLayer();
        // Setting the bar one short makes the next call arrive exactly at the wanted step.
        bar->stepCount = step - 1;
        bar->increaseProgressValue();
        // One flush more, also for step 7, shows that a new highest step causes no second write.
        EXPECT_EQ(v.sim.events("store.flush").size(), flushes + 1) << step;
        EXPECT_EQ(LearningRecord::read(2).highestStep, std::max(6, step)) << step;
        v.sim.wait(4.1);
    }
    // Dropping the loaded store forces the next read to come from the file.
    engine::UserDefault::reset();
    EXPECT_EQ(LearningRecord::read(2).highestStep, 7) << "on disk";
}

TEST(LearningRecord, ValuesADamagedStoreHoldsReadAsSoundOnes) {
    struct Case {
        int step, rounds, firstTry, largest;
        LearningRecord::Phase expected;
    } cases[] = {
        {-3, -1, -2, -9, {0, 0, 0, 0, 0}},
        {42, 5, 9, 15, {9, 5, 5, 15, 0}},
        {9, INT_MAX, INT_MAX, 3, {9, INT_MAX, INT_MAX, 3, 0}},
    };
    Simulator sim(titleOptions());
    ASSERT_TRUE(zbtest::started(sim));
    engine::UserDefault& store = game::childStore();
    for (const Case& c : cases) {
        store.setIntegerForKey(LearningRecord::key(1, "HighestStep").c_str(), c.step);
        store.setIntegerForKey(LearningRecord::key(1, "Rounds").c_str(), c.rounds);
        store.setIntegerForKey(LearningRecord::key(1, "FirstTry").c_str(), c.firstTry);
        store.setIntegerForKey(LearningRecord::key(1, "LargestNumber").c_str(), c.largest);
        LearningRecord::Phase r = LearningRecord::read(1);
        EXPECT_EQ(r.highestStep, c.expected.highestStep);
        EXPECT_EQ(r.rounds, c.expected.rounds);
        EXPECT_EQ(r.firstTry, c.expected.firstTry);
        EXPECT_EQ(r.largestNumber, c.expected.largestNumber);
    }
    // At the top a count stays there; a first try cannot outgrow the rounds.
    LearningRecord::roundEnded(1, true, 2);
    EXPECT_EQ(LearningRecord::read(1).rounds, INT_MAX);
    EXPECT_EQ(LearningRecord::read(1).firstTry, INT_MAX);
    EXPECT_EQ(LearningRecord::read(1).largestNumber, 3);
    EXPECT_EQ(LearningRecord::read(0).rounds, 0) << "no phase 0";
}

TEST(GrownUpsCorner, ResetClearsOnePhaseAfterASecondTap) {
    Options o = titleOptions();
    for (int phase = 1; phase <= 3; ++phase)
        for (const char* value : LearningRecord::kValues)
            o.sets.push_back({LearningRecord::key(phase, value),
                              std::string(value) == "LastDay" ? "20260101" : std::to_string(phase + 2)});
    Title t(o);
    t.openPanel();
    t.openGate();
    t.answer();
    GrownUpsCorner* c = t.corner();
    ASSERT_NE(c, nullptr);
    // The stored values are phase + 2, so phases 1, 2 and 3 hold 3, 4 and 5, and a reset that hit
    // the wrong row would be noticed.
    EXPECT_EQ(c->rows[1].rounds->getString(), "4");

    ASSERT_TRUE(t.sim.tapNode("rows[1].resetButton"));
    // A quick second tap on the same place is not yet the confirmation.
    ASSERT_TRUE(t.sim.tapNode("rows[1].confirmButton"));
    EXPECT_EQ(LearningRecord::read(2).rounds, 4);
    // Waiting out the limit without a valid confirmation must bring the row back with its record
    // unchanged.
    t.sim.wait(GrownUpsCorner::kConfirmTimeout);
    EXPECT_FALSE(c->rows[1].confirmButton->isVisible()) << "an unused confirmation goes back";
    EXPECT_EQ(LearningRecord::read(2).rounds, 4);

    ASSERT_TRUE(t.sim.tapNode("rows[1].resetButton"));
    // A little over the delay, so that this tap does count as the confirmation.
    t.sim.wait(GrownUpsCorner::kConfirmDelay + 0.1);
    ASSERT_TRUE(t.sim.tapNode("rows[1].confirmButton"));
    // The loaded store is dropped, so the checks below prove that the reset reached the disk.
    engine::UserDefault::reset();
    for (int phase = 1; phase <= 3; ++phase) {
        LearningRecord::Phase r = LearningRecord::read(phase);
        // Phase 2 is cleared to 0; phases 1 and 3 keep 3 and 5.
        const int kept = phase == 2 ? 0 : phase + 2;
        EXPECT_EQ(r.rounds, kept) << phase;
        EXPECT_EQ(r.firstTry, kept) << phase;
        EXPECT_EQ(r.largestNumber, kept) << phase;
        EXPECT_EQ(r.highestStep, kept) << phase;
        EXPECT_EQ(r.lastDay, phase == 2 ? 0 : 20260101) << phase;
    }
    // The open corner must show the new values at once, with a day of 0 shown as a dash.
    EXPECT_EQ(c->rows[1].rounds->getString(), "0");
    EXPECT_EQ(c->rows[1].lastDay->getString(), "-");
    EXPECT_EQ(c->rows[0].rounds->getString(), "3");
    EXPECT_TRUE(c->rows[1].resetButton->isVisible());
}

TEST(GrownUpsCorner, HelpSwitchesShowTheirDefaultsAndAreStoredWhenTurned) {
    struct Case {
        int which;
        const char* key;
        bool byDefault;
    } cases[] = {{0, CountWithMe::kSwitchKey, true},
                 {1, game::EasierRounds::kSwitchKey, false},
                 {2, game::SwitchScan::kSwitchKey, false}};
    for (const Case& c : cases) {
        Title t(titleOptions());
        t.openPanel();
        t.openGate();
        t.answer();
        GrownUpsCorner* corner = t.corner();
        ASSERT_NE(corner, nullptr) << c.key;
        const std::string button = "switches[" + std::to_string(c.which) + "].button";
        auto shows = [&](bool on) {
            return corner->switches[c.which].button->getNormalImage()->getImageFile() ==
                   (on ? "Corner_Switch_On.png" : "Corner_Switch_Off.png");
        };
        EXPECT_TRUE(shows(c.byDefault)) << c.key;
        for (bool on : {!c.byDefault, c.byDefault}) {
            ASSERT_TRUE(t.sim.tapNode(button)) << c.key;
            EXPECT_TRUE(shows(on)) << c.key;
            // Stored at once: a fresh read of the file has it.
            engine::UserDefault::reset();
            EXPECT_EQ(game::childStore().getBoolForKey(c.key, !on), on) << c.key;
        }
        // The other switches are left alone: nothing is stored for them.
        for (const Case& other : cases) {
            if (other.which == c.which) continue;
            EXPECT_EQ(game::childStore().getBoolForKey(other.key, !other.byDefault), !other.byDefault)
                << c.key;
        }
    }
}

TEST(GrownUpsCorner, TheScanStepGoesThroughItsSecondsAndIsStored) {
    Title t(titleOptions());
    t.openPanel();
    t.openGate();
    t.answer();
    GrownUpsCorner* corner = t.corner();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->scanStepSeconds->getString(), "1.5 s");
    for (auto [tenths, shown] :
         {std::pair{20, "2 s"}, {30, "3 s"}, {40, "4 s"}, {10, "1 s"}, {15, "1.5 s"}}) {
        ASSERT_TRUE(t.sim.tapNode("scanStepButton"));
        EXPECT_EQ(corner->scanStepSeconds->getString(), shown);
        engine::UserDefault::reset();
        EXPECT_EQ(game::childStore().getIntegerForKey(game::SwitchScan::kStepKey, 0), tenths);
    }
}

// With a folder that takes no writes the corner says, in the child's language, that progress
// cannot be saved on this device; with one that does it says nothing, and it follows the folder
// while it is open.
TEST(GrownUpsCorner, SaysWhenProgressCannotBeSavedInEveryLanguage) {
    const char* codes[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"};
    engine::PlistValue strings;
    for (int id = 0; id <= 10; ++id) {
        SCOPED_TRACE(codes[id]);
        const int error = id % 2 == 0 ? EROFS : ENOSPC; // read-only or full, in turns
        zbtest::FaultyFileSystem faulty;
        engine::ScopedFileSystem layer(faulty);
        faulty.failWrites("UserDefault.json.tmp", error);
        Options o = titleOptions();
        o.lang = codes[id];
        Title t(o);
        if (strings.isNone()) strings = engine::plist::load("MultiLanguage.plist");
        t.openPanel();
        t.openGate();
        t.answer();
        GrownUpsCorner* c = t.corner();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->saveNotice, nullptr);
        EXPECT_TRUE(c->saveNotice->isVisible());
        const engine::PlistValue& text =
            strings["Progress cannot be saved on this device"][static_cast<size_t>(id)];
        ASSERT_TRUE(text.isString());
        EXPECT_EQ(c->saveNotice->getString(), text.asString());
        EXPECT_LE(c->saveNotice->getBoundingBox().size.width, 840.0f);
        // The rest of the corner works on: a switch turns, in memory.
        ASSERT_TRUE(t.sim.tapNode("switches[1].button"));
        EXPECT_TRUE(game::EasierRounds::switchedOn());
        engine::UserDefault::waitForWrites();
    }

    // A folder that takes writes: no line; once it stops, the line comes within a look.
    zbtest::FaultyFileSystem faulty;
    engine::ScopedFileSystem layer(faulty);
    Title t(titleOptions());
    t.openPanel();
    t.openGate();
    t.answer();
    GrownUpsCorner* c = t.corner();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->saveNotice->isVisible());
    faulty.failWrites("UserDefault.json.tmp", ENOSPC);
    ASSERT_TRUE(t.sim.tapNode("switches[1].button"));
    t.sim.wait(GrownUpsCorner::kSaveCheckInterval + 0.1);
    EXPECT_TRUE(c->saveNotice->isVisible());
    engine::UserDefault::waitForWrites();
}

TEST(ShareGate, TheHostIsAskedToShareOnlyAfterTheRightAnswer) {
    ASSERT_TRUE(shareBehindParentalGate) << "the build's default";
    struct Case {
        const char* name;
        bool rightAnswer;
    } cases[] = {{"wrong key", false}, {"right answer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Title t(titleOptions());
        t.openPanel();
        const std::string picture = engine::FileUtils::getInstance().getWritablePath() + "Image_Save.png";
        // Taken before the share button is tapped, so host calls from the launch are not counted.
        size_t from = t.sim.trace().size();
        ASSERT_TRUE(t.sim.tapNode("shareButton"));
        ASSERT_NE(t.gate(), nullptr);
        EXPECT_EQ(t.hostCallsSince(from, "SaveImageAndroidJNI"), 0u);
        EXPECT_FALSE(std::filesystem::exists(picture)) << "no picture before the answer";
        t.answer(3);
        // Both cases share the first three right digits and differ only in the fourth, which
        // either passes or closes the gate.
        t.tapKey(c.rightAnswer ? t.gate()->answer[3] : t.wrongDigit());
        t.sim.wait(2.1);
        EXPECT_EQ(t.gate(), nullptr);
        // Passing the gate from the share button leads to sharing and must not open the corner.
        EXPECT_EQ(t.corner(), nullptr);
        // A build without a renderer paints no picture, so the host call is expected only when the
        // log reports a capture.
        const bool painted = t.logged(from, "Image Captured Successfully");
        EXPECT_EQ(t.hostCallsSince(from, "SaveImageAndroidJNI"), c.rightAnswer && painted ? 1u : 0u);
        if (!c.rightAnswer) {
            EXPECT_FALSE(std::filesystem::exists(picture));
        }
        // The share button has to be visible at the end of both cases, whether or not a picture
        // was taken.
        EXPECT_TRUE(t.sim.findNode("shareButton")->isVisible());
    }
}

} // namespace

// The corner's children: with one child there is nothing to remove; a child added with a free
// picture becomes the one shown, each child's record shows apart, a removal waits for its
// confirmation and deletes the child's file, and the title is built again on the way out.
TEST(GrownUpsCorner, ChildrenAreAddedShownApartAndRemovedAfterAConfirmation) {
    Title t(titleOptions());
    game::LearningRecord::roundEnded(1, true, 4);
    t.openPanel();
    t.openGate();
    t.answer();
    GrownUpsCorner* c = t.corner();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->removeButton->isVisible()) << "the last child cannot be removed";
    EXPECT_EQ(c->rows[0].rounds->getString(), "1");

    ASSERT_TRUE(t.sim.tapNode("addButton"));
    ASSERT_NE(c->picker, nullptr);
    ASSERT_TRUE(t.sim.tapNode("pictureButtons[0]"));
    EXPECT_EQ(c->picker, nullptr);
    ASSERT_EQ(game::children().size(), 2u);
    EXPECT_EQ(game::currentChild(), 2);
    EXPECT_EQ(game::currentPicture(), 2) << "the first picture no child had";
    EXPECT_EQ(c->rows[0].rounds->getString(), "0") << "the new child's own record";
    EXPECT_TRUE(c->removeButton->isVisible());

    // Back to the first child through the corner's picker, and to the second again.
    ASSERT_TRUE(t.sim.tapNode("childButton"));
    ASSERT_TRUE(t.sim.tapNode("pictureButtons[0]"));
    EXPECT_EQ(game::currentChild(), 1);
    EXPECT_EQ(c->rows[0].rounds->getString(), "1");
    ASSERT_TRUE(t.sim.tapNode("childButton"));
    ASSERT_TRUE(t.sim.tapNode("pictureButtons[1]"));
    EXPECT_EQ(game::currentChild(), 2);
    game::childStore().flush();
    const std::string file = game::childStore().filePath();
    ASSERT_TRUE(std::filesystem::exists(file));

    ASSERT_TRUE(t.sim.tapNode("removeButton"));
    // A quick second tap on the same place is not yet the confirmation.
    ASSERT_TRUE(t.sim.tapNode("removeConfirmButton"));
    EXPECT_EQ(game::children().size(), 2u);
    t.sim.wait(GrownUpsCorner::kConfirmDelay + 0.1);
    ASSERT_TRUE(t.sim.tapNode("removeConfirmButton"));
    EXPECT_EQ(game::children().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(game::currentChild(), 1);
    EXPECT_EQ(c->rows[0].rounds->getString(), "1");
    EXPECT_FALSE(c->removeButton->isVisible());

    // A child added and kept: the title built again shows the picture button.
    ASSERT_TRUE(t.sim.tapNode("addButton"));
    ASSERT_TRUE(t.sim.tapNode("pictureButtons[3]"));
    ASSERT_TRUE(t.sim.tapNode("closeButton"));
    t.sim.wait(2.0);
    EXPECT_NE(t.sim.findNode("childButton"), nullptr);
}
