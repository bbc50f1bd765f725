// SPDX-License-Identifier: Apache-2.0
// The simulator's script parser and trace line format: good lines give their commands, bad
// lines an error that names the line, and trace lines put "t" and "ev" first.
#include <gtest/gtest.h>

#include "platform/headless/ScriptParser.h"
#include "platform/shell/TraceWriter.h"

namespace {

using headless::CommandKind;
using headless::ScriptParser;

// Each row spells out all the fields it checks, so a command that takes no numbers or names must
// also leave those fields at 0 or empty. Times in "wait" come out as frames at 60 a second: 5
// gives 300 and 0.5 gives 30.
TEST(ScriptParser, GoodLinesGiveTheirCommands) {
    // The expected command for one line. The frames field is the count for "wait" and "frames";
    // "frame" takes a length in seconds instead and leaves the count at 0.
    struct Case {
        const char* line;
        CommandKind kind;
        int frames;
        float x, y;
        const char* name;
        const char* arg;
    } cases[] = {
        {"", CommandKind::None, 0, 0, 0, "", ""},
        {"   # only a comment", CommandKind::None, 0, 0, 0, "", ""},
        {"wait 5", CommandKind::Wait, 300, 0, 0, "", ""},
        {"wait 0.5 # half a second", CommandKind::Wait, 30, 0, 0, "", ""},
        {"wait 0.024", CommandKind::Wait, 1, 0, 0, "", ""}, // 1.44 frames round to 1
        {"wait 0", CommandKind::Wait, 0, 0, 0, "", ""},
        {"\twait\t1e1\r", CommandKind::Wait, 600, 0, 0, "", ""},
        {"frames 7", CommandKind::Frames, 7, 0, 0, "", ""},
        {"frame 0.016823", CommandKind::Frame, 0, 0, 0, "", ""},
        {"tap 512 384", CommandKind::Tap, 0, 512, 384, "", ""},
        {"down -3.5 +2", CommandKind::Down, 0, -3.5f, 2, "", ""},
        {"move 10 20", CommandKind::Move, 0, 10, 20, "", ""},
        {"up 1e2 0", CommandKind::Up, 0, 100, 0, "", ""},
        {"tapnode dogPins[0]", CommandKind::TapNode, 0, 0, 0, "dogPins[0]", ""},
        {"tapnode Main_screen/playButton", CommandKind::TapNode, 0, 0, 0, "Main_screen/playButton", ""},
        {"dump", CommandKind::Dump, 0, 0, 0, "", ""},
        {"dump Phase_1", CommandKind::Dump, 0, 0, 0, "Phase_1", ""},
        {"shot out/frame.png", CommandKind::Shot, 0, 0, 0, "out/frame.png", ""},
        {"host ScaleMyView 50 px", CommandKind::Host, 0, 0, 0, "ScaleMyView", "50 px"},
        {"host saveShareCallback", CommandKind::Host, 0, 0, 0, "saveShareCallback", ""},
        {"host AdColonyVideoShown", CommandKind::Host, 0, 0, 0, "AdColonyVideoShown", ""},
        {"back", CommandKind::Back, 0, 0, 0, "", ""},
        {"key shift+tab", CommandKind::Key, 0, 0, 0, "shift+tab", ""},
        {"key enter repeat", CommandKind::Key, 0, 0, 0, "enter", ""},
        {"switch", CommandKind::Switch, 0, 0, 0, "", ""},
        {"pause", CommandKind::Pause, 0, 0, 0, "", ""},
        {"resume", CommandKind::Resume, 0, 0, 0, "", ""},
        {"surface", CommandKind::Surface, 0, 0, 0, "", ""},
        {"quit", CommandKind::Quit, 0, 0, 0, "", ""},
        {"start Phase_2", CommandKind::Start, 0, 0, 0, "Phase_2", ""},
        {"check", CommandKind::Check, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        // The 4 is an arbitrary line number, there to show that it is passed on into the command.
        auto r = ScriptParser::parseLine(c.line, 4);
        // Stops the test at the first refused line, because the fields of a failed result say
        // nothing.
        ASSERT_TRUE(r.ok) << c.line << ": " << r.error;
        EXPECT_EQ(r.command.kind, c.kind) << c.line;
        EXPECT_EQ(r.command.line, 4);
        EXPECT_EQ(r.command.frames, c.frames) << c.line;
        EXPECT_FLOAT_EQ(r.command.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(r.command.y, c.y) << c.line;
        // The name takes the first word after the command, be it a node path, a screen, a file, a
        // host call or a key.
        EXPECT_EQ(r.command.name, c.name) << c.line;
        // The argument is the rest of a host line with its inner space kept: "ScaleMyView 50 px"
        // gives "50 px".
        EXPECT_EQ(r.command.arg, c.arg) << c.line;
    }
}

// Decimal and hexadecimal are both read, up to the largest 32-bit value.
TEST(ScriptParser, RandTakesUnsigned32BitValues) {
    auto r = ScriptParser::parseLine("rand 0 7 4294967295 0xFFFFFFFF 0x10", 1);
    ASSERT_TRUE(r.ok) << r.error;
    // The outer parentheses are needed: without them the macro would take the commas in the braces
    // as separate arguments.
    EXPECT_EQ(r.command.values, (std::vector<uint32_t>{0, 7, 4294967295u, 4294967295u, 16}));
}

// Covers the commands with a finger number or a list of fingers, the two monkeys and held keys,
// then the lines just outside what they accept.
TEST(ScriptParser, FingersMonkeyAndTheirLimits) {
    auto down = ScriptParser::parseLine("down 1 2 3", 1);
    ASSERT_TRUE(down.ok) << down.error;
    EXPECT_EQ(down.command.finger, 3);
    // A touch without a finger number belongs to finger 0.
    EXPECT_EQ(ScriptParser::parseLine("up 1 2", 1).command.finger, 0);

    // The phase is stored as the kind of the matching single-finger command. There is none for
    // "cancel", so it is stored as None.
    struct Case {
        const char* line;
        CommandKind phase;
        std::vector<int> ids;
    } touches[] = {
        {"touches down 1 10 20 2 30 40", CommandKind::Down, {1, 2}},
        {"touches move 0 1 1", CommandKind::Move, {0}},
        {"touches up 3 1 1 1 2 2 2 3 3", CommandKind::Up, {3, 1, 2}},
        {"touches cancel 1 5 5 2 6 6", CommandKind::None, {1, 2}},
    };
    for (const Case& c : touches) {
        auto r = ScriptParser::parseLine(c.line, 1);
        ASSERT_TRUE(r.ok) << c.line << ": " << r.error;
        EXPECT_EQ(r.command.kind, CommandKind::Touches);
        EXPECT_EQ(r.command.phase, c.phase) << c.line;
        // Compared in order: "touches up 3 1 1 1 2 2 2 3 3" must give 3, 1, 2 as written, not
        // sorted.
        std::vector<int> ids;
        for (const auto& f : r.command.fingers)
            ids.push_back(f.id);
        EXPECT_EQ(ids, c.ids) << c.line;
    }
    // The numbers come in threes of id, x and y, so the second finger is id 2 at (30, 40).
    auto first = ScriptParser::parseLine("touches down 1 10 20 2 30 40", 1);
    EXPECT_FLOAT_EQ(first.command.fingers[1].x, 30);
    EXPECT_FLOAT_EQ(first.command.fingers[1].y, 40);

    auto monkey = ScriptParser::parseLine("monkey 1000 0xFFFFFFFF", 1);
    ASSERT_TRUE(monkey.ok) << monkey.error;
    EXPECT_EQ(monkey.command.count, 1000u);
    // A seed may use the full unsigned range and may be hexadecimal.
    EXPECT_EQ(monkey.command.seed, 4294967295u);
    EXPECT_TRUE(monkey.command.hasSeed);
    // The flag tells a missing seed from a given one, which the seed's value alone could not.
    EXPECT_FALSE(ScriptParser::parseLine("monkey 5", 1).command.hasSeed);
    EXPECT_FALSE(monkey.command.keys);
    // A monkey that leans on the keys, with a seed or without.
    for (const char* line : {"monkey 1000 7 keys", "monkey 1000 keys"}) {
        auto keys = ScriptParser::parseLine(line, 1);
        ASSERT_TRUE(keys.ok) << line << ": " << keys.error;
        EXPECT_TRUE(keys.command.keys) << line;
        EXPECT_EQ(keys.command.count, 1000u) << line;
        // The expected value comes from the line itself: only "monkey 1000 7 keys" contains a 7
        // between spaces.
        EXPECT_EQ(keys.command.hasSeed, std::string(line).find(" 7 ") != std::string::npos) << line;
    }
    // Only a held key's repeat says so.
    EXPECT_TRUE(ScriptParser::parseLine("key space repeat", 1).command.repeat);
    EXPECT_FALSE(ScriptParser::parseLine("key space", 1).command.repeat);
    auto gate = ScriptParser::parseLine("gatemonkey 40000 3", 1);
    ASSERT_TRUE(gate.ok) << gate.error;
    EXPECT_EQ(gate.command.kind, CommandKind::GateMonkey);
    EXPECT_EQ(gate.command.count, 40000u);
    EXPECT_EQ(gate.command.seed, 3u);
    // Unlike the seed, the count is required.
    EXPECT_FALSE(ScriptParser::parseLine("gatemonkey", 1).ok);
    EXPECT_FALSE(ScriptParser::parseLine("gatemonkey 5 -1", 1).ok);

    // Each line breaks one rule of a known command. Finger 10 is too high, and finger numbers and
    // frame counts take no hexadecimal, though "rand" and seeds do. A finger may appear once in a
    // "touches" line, and six are too many. A seed of 4294967296 is one past 32 bits. The word
    // "keys" comes last, once, and only after a count.
    const char* bad[] = {"tap 1 2 3",
                         "down 1 2 10",
                         "down 1 2 -1",
                         "down 1 2 0x1",
                         "down 1 2 0XD",
                         "frames 0X10",
                         "touches down",
                         "touches down 1 2",
                         "touches fly 1 2 3",
                         "touches up 1 2 3 1 4 5",
                         "touches down 1 1e9 0",
                         "touches down 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6",
                         "start",
                         "start a b",
                         "check now",
                         "monkey",
                         "monkey -1",
                         "monkey 1.5",
                         "monkey 100000001",
                         "monkey 5 4294967296",
                         "monkey 5 6 7",
                         "monkey keys",
                         "monkey 5 keys 6",
                         "monkey 5 6 keys keys",
                         "gatemonkey 5 keys",
                         "key",
                         "key fly",
                         "key enter again",
                         "key enter repeat repeat",
                         "switch on"};
    for (const char* line : bad)
        EXPECT_FALSE(ScriptParser::parseLine(line, 1).ok) << line;
}

// A bad line must be refused and the message must begin with its number, which is how a script's
// author finds it.
TEST(ScriptParser, BadLinesAreErrorsNamingTheLine) {
    // Commands are case-sensitive and take exactly their own arguments: "host ScaleMyView" lacks a
    // value and "host saveShareCallback now" has one too many. "wait 3601" and "frames 216001" are
    // both just past an hour, as 3600 x 60 is 216000. "1e400" does not fit a double, and a control
    // byte after the number does not count as a space.
    const char* bad[] = {
        "jump 1 2",
        "Wait 1",
        "wait",
        "wait 1 2",
        "wait -1",
        "wait 3601",
        "wait nan",
        "wait inf",
        "wait 1e400",
        "wait 0x10",
        "wait 1s",
        "frames -1",
        "frames 1.5",
        "frames 999999999999999999999999",
        "frames 216001",
        "frame",
        "frame -0.001",
        "frame 1.5",
        "frame nan",
        "tap 1",
        "tap 1 2 3",
        "tap x 2",
        "tap 1e9 0",
        "tap NaN 0",
        "down",
        "tapnode",
        "tapnode a b",
        "dump a b",
        "shot",
        "host",
        "host fly",
        "host ScaleMyView",
        "host saveShareCallback now",
        "rand",
        "rand -1",
        "rand 4294967296",
        "rand 0x1FFFFFFFF",
        "rand 1.5",
        "back 1",
        "quit now",
        "wait 1\x01",
    };
    for (const char* line : bad) {
        auto r = ScriptParser::parseLine(line, 12);
        EXPECT_FALSE(r.ok) << line;
        // With a start of 0, rfind() can match only at the very beginning, so a result of 0 means
        // the error starts with this text.
        EXPECT_EQ(r.error.rfind("line 12: ", 0), 0u) << line << " -> " << r.error;
    }
    std::string huge = "rand";
    // The <= adds one value more than the limit, so this is the shortest list that must fail.
    for (size_t i = 0; i <= ScriptParser::kMaxRandValues; ++i)
        huge += " 1";
    EXPECT_FALSE(ScriptParser::parseLine(huge, 1).ok);
}

// Comments and blank lines give no command but still count, so numbers match what an editor shows.
TEST(ScriptParser, ScriptErrorsCountEveryLine) {
    std::vector<headless::Command> out;
    std::string error;
    EXPECT_TRUE(ScriptParser::parseScript("# demo\n\nwait 1\r\ntap 1 2\n", out, &error)) << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].line, 3);
    EXPECT_EQ(out[1].line, 4);

    out.clear();
    EXPECT_FALSE(ScriptParser::parseScript("wait 1\n# note\n\nfly away\nwait 2\n", out, &error));
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
    // The explicit length keeps the zero bytes in the string: 13 characters of text, then the
    // written zero and the literal's own. Built without a length it would end at the first zero
    // and look like a good script.
    EXPECT_FALSE(ScriptParser::parseScript(std::string("wait 1\nwait 1\0", 15), out, &error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

// Times are rounded to milliseconds and lose trailing zeros. 300 frames of 1.0f / 60 add up to
// slightly more than 5 and must still print as "5", and 0.1 + 0.2 as "0.3".
TEST(TraceWriter, TimesHaveAtMostThreeDecimals) {
    struct Case {
        double t;
        const char* text;
    } cases[] = {{0, "0"},           {1.5, "1.5"},
                 {13.017, "13.017"}, {13.01749, "13.017"},
                 {2.0000003, "2"},   {300 * static_cast<double>(1.0f / 60), "5"},
                 {0.1 + 0.2, "0.3"}};
    for (const Case& c : cases)
        EXPECT_EQ(shell::TraceWriter::formatTime(c.t), c.text) << c.t;
}

// Uses a writer without opening a file: record() then just keeps the events for events() to
// return.
TEST(TraceWriter, LinesStartWithTimeAndEvent) {
    shell::TraceWriter w;
    // The fields go in as file, id, loop, duration and come out sorted by name, after "t" and
    // "ev". The float 0.1f must print as 0.1, not with the digits it gains when widened to a
    // double.
    w.record(1.25, "sfx.play", {{"file", "a.mp3"}, {"id", 3}, {"loop", false}, {"duration", 0.1f}});
    ASSERT_EQ(w.events().size(), 1u);
    EXPECT_EQ(shell::TraceWriter::formatLine(w.events()[0]),
              R"({"t":1.25,"ev":"sfx.play","duration":0.1,"file":"a.mp3","id":3,"loop":false})");
    // A game string that is not UTF-8 still gives a line.
    w.record(2, "log", {{"text", std::string("bad \xff byte")}});
    // By default the JSON library throws when it writes invalid UTF-8. The test asks only for a
    // line with the event name and leaves open how the bad byte is shown.
    EXPECT_NE(shell::TraceWriter::formatLine(w.events()[1]).find("\"ev\":\"log\""), std::string::npos);
}

} // namespace
