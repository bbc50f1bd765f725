// SPDX-License-Identifier: Apache-2.0
// The shells' shared option table: the same checks and messages in the game and the simulator,
// and each program knowing only its own options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/CommandLineOptions.h"

namespace {

using shell::Choices;
using shell::Program;

// Runs lists of arguments through shell::parseCommandLine for the game and the simulator, and
// compares success, message and parsed choices with tables of cases. parse() builds the argument
// array and returns a new Parsed by value, so no result carries over from one case to the next. A
// case names a fragment its error must contain, or nullptr when the parse must succeed. Later
// tests go the other way: choices are written back as words and parsed again, and the usage texts
// are searched for option names.
struct Parsed {
    bool ok = false;
    std::string error;
    // Starts out with its defaults, so a field whose option was not given shows what the shell
    // falls back on, such as an empty lang.
    Choices choices;
};

// Takes the list by value, because the program name is inserted into it and the callers' case
// tables must stay as they are.
Parsed parse(Program program, std::vector<const char*> args) {
    // Fills the place of argv[0]: {"--seed", "7"} is passed on as three words, and reading starts
    // at the second.
    args.insert(args.begin(), "prog");
    Parsed p;
    // The array ends at its last word, without the closing null pointer that main's argv has, so
    // the count alone marks the end.
    p.ok = shell::parseCommandLine(program, static_cast<int>(args.size()), args.data(), p.choices, p.error);
    return p;
}

// Several rows sit right at a limit: seed 4294967295, the largest 32-bit unsigned value, is
// accepted and 4294967296 is refused. An option that just one program knows cannot go in this
// table, since each row must have the same outcome in both.
TEST(CommandLineOptions, SharedOptionsAreCheckedAndWordedAlikeInBothShells) {
    struct Case {
        std::vector<const char*> args;
        const char* inError; // nullptr: accepted
    } cases[] = {
        {{"--lang", "zzz"}, "--lang needs a two-letter language code"},
        {{"--lang", "d1"}, "--lang"},
        {{"--lang", "de"}, nullptr},
        {{"--window", "0x5"}, "--window needs WxH"},
        {{"--window", "1024"}, "--window"},
        {{"--window", "1024x"}, "--window"},
        {{"--window", "16385x10"}, "--window"},
        {{"--window", "800x600x2"}, "--window"},
        {{"--window", "800x600"}, nullptr},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "4294967295"}, nullptr},
        {{"--seed"}, "--seed needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--assets", ""}, "--assets needs a folder"},
        {{"--start", ""}, "--start needs a screen name"},
        {{"--fit", "stretch"}, "--fit needs exact or keep-shape"},
        {{"--fit", "keep-shape"}, nullptr},
        {{"--fit", "exact"}, nullptr},
        {{"--trace", ""}, "--trace needs a file"},
        {{"--trace", "t.jsonl"}, nullptr},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        Parsed game = parse(Program::Game, c.args), sim = parse(Program::Simulator, c.args);
        // Reads args[0] unasked, so a row needs at least one word; the second is added only if
        // there is one.
        std::string shown = c.args[0] + std::string(c.args.size() > 1 ? std::string(" ") + c.args[1] : "");
        EXPECT_EQ(game.ok, c.inError == nullptr) << shown << ": " << game.error;
        EXPECT_EQ(sim.ok, c.inError == nullptr) << shown << ": " << sim.error;
        // Compares the whole messages, so the fragment searched for in the game's text below holds
        // for the simulator's too.
        EXPECT_EQ(game.error, sim.error) << shown;
        if (c.inError) {
            EXPECT_NE(game.error.find(c.inError), std::string::npos) << shown << ": " << game.error;
        }
    }
}

// Each row names its program, because the same words can be right for one and unknown to the
// other, as --date 2026-12-24 is. Dates are checked against the real calendar: 2027-02-29 fails
// because 2027 is no leap year. A=2147483648 is one more than a signed 32-bit number can hold.
TEST(CommandLineOptions, EachShellKnowsOnlyItsOwnOptions) {
    struct Case {
        Program program;
        std::vector<const char*> args;
        const char* inError; // nullptr: accepted
    } cases[] = {
        {Program::Game, {"--quit-after", "nan"}, "--quit-after needs a number of seconds above 0"},
        {Program::Game, {"--quit-after", "inf"}, "--quit-after"},
        {Program::Game, {"--quit-after", "0"}, "--quit-after"},
        {Program::Game, {"--quit-after", "-3"}, "--quit-after"},
        {Program::Game, {"--quit-after", "2s"}, "--quit-after"},
        {Program::Game, {"--quit-after", "0.5", "--fullscreen", "--bench-startup"}, nullptr},
        {Program::Game, {"--set", "A=1"}, "unknown option '--set'"},
        {Program::Game, {"script.sim"}, "unexpected argument 'script.sim'"},
        {Program::Simulator, {"--quit-after", "3"}, "unknown option '--quit-after'"},
        {Program::Simulator, {"--fullscreen"}, "unknown option '--fullscreen'"},
        {Program::Simulator, {"--set", "IsSoundOn=maybe"}, "--set needs KEY=VALUE"},
        {Program::Simulator, {"--set", "=1"}, "--set"},
        {Program::Simulator, {"--set", "A=2147483648"}, "--set"},
        {Program::Simulator, {"--date", "2026-13-01"}, "--date needs a date YYYY-MM-DD"},
        {Program::Simulator, {"--date", "20260105"}, "--date"},
        {Program::Simulator, {"--date", "2026-1-5"}, "--date"},
        {Program::Simulator, {"--date", "2027-02-29"}, "--date"},
        {Program::Simulator, {"--date", "2026-12-24"}, nullptr},
        {Program::Game, {"--date", "2026-12-24"}, "unknown option '--date'"},
        {Program::Simulator, {"a.sim", "b.sim"}, "more than one script given: 'a.sim' and 'b.sim'"},
        {Program::Simulator, {""}, "empty script name"},
        {Program::Simulator, {"-"}, nullptr},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.program, c.args);
        std::string shown = std::string(c.program == Program::Game ? "zumbalo " : "zumbalo-sim ") + c.args[0];
        EXPECT_EQ(p.ok, c.inError == nullptr) << shown << ": " << p.error;
        if (c.inError) {
            EXPECT_NE(p.error.find(c.inError), std::string::npos) << shown << ": " << p.error;
        }
    }
}

TEST(CommandLineOptions, ValuesReachTheirChoicesInTheOrderGiven) {
    // Mixes the two ways to give a value, as the next word and after an equals sign, and repeats
    // --lang and --set, which treat a repeat differently.
    Parsed sim = parse(Program::Simulator,
                       {"--seed", "+7", "--window=800x600", "--lang", "pt", "--set", "B=true", "--set",
                        "A=-3", "--trace", "t.jsonl", "--lang", "fr", "--date", "2026-12-24", "run.sim"});
    ASSERT_TRUE(sim.ok) << sim.error;
    EXPECT_EQ(sim.choices.seed, 7u);
    // The date is packed into one number, year * 10000 + month * 100 + day: 20260000 + 1200 + 24 =
    // 20261224.
    EXPECT_EQ(sim.choices.date, 20261224);
    EXPECT_EQ(sim.choices.windowWidth, 800);
    EXPECT_EQ(sim.choices.windowHeight, 600);
    EXPECT_EQ(sim.choices.lang, "fr") << "the last of a repeated option wins";
    using Set = std::pair<std::string, std::string>;
    // A repeated --set adds a pair where other options overwrite. B stays before A, so the pairs
    // keep the order given and are not sorted by key.
    EXPECT_EQ(sim.choices.sets, (std::vector<Set>{{"B", "true"}, {"A", "-3"}}));
    EXPECT_EQ(sim.choices.traceFile, "t.jsonl");
    EXPECT_EQ(sim.choices.script, "run.sim");
    EXPECT_FALSE(sim.choices.keepShape) << "exact fit unless asked";
    EXPECT_TRUE(parse(Program::Simulator, {"--fit", "keep-shape"}).choices.keepShape);
    // The later exact has to set the choice back to false; treating it as a mere default would
    // leave keep-shape in force.
    EXPECT_FALSE(parse(Program::Game, {"--fit", "keep-shape", "--fit", "exact"}).choices.keepShape);

    // --help is noted like any other choice: the parse still succeeds and the values given before
    // it are kept.
    Parsed game = parse(Program::Game, {"--quit-after", "2.5", "--screenshot", "s.png", "--start", "Phase_2",
                                        "--data-dir", "/tmp/d", "--help"});
    ASSERT_TRUE(game.ok) << game.error;
    EXPECT_DOUBLE_EQ(game.choices.quitAfter, 2.5);
    EXPECT_EQ(game.choices.screenshot, "s.png");
    EXPECT_EQ(game.choices.start, "Phase_2");
    EXPECT_EQ(game.choices.dataDir, "/tmp/d");
    EXPECT_TRUE(game.choices.help);
    EXPECT_TRUE(game.choices.lang.empty()) << "no --lang: the shell's default language";
}

// What the table writes back from the choices of a command line is that command line (less its
// defaults), and reads back as the same choices: the monkey's replay line leans on both.
TEST(CommandLineOptions, ChoicesAreWrittenBackAsTheOptionsThatGaveThem) {
    // Rows are compared word for word with what is written back, so their options must stand in
    // the writer's order, with name and value as separate words. The empty row shows that defaults
    // alone write nothing.
    struct Case {
        Program program;
        std::vector<const char*> args;
    } cases[] = {
        {Program::Simulator, {}},
        {Program::Simulator, {"--seed", "7",          "--window",   "1136x640",       "--fit",   "keep-shape",
                              "--lang", "fr",         "--data-dir", "/tmp/d",         "--set",   "a=1",
                              "--set",  "b=true",     "--assets",   "/tmp/it's here", "--start", "Phase_2",
                              "--date", "2027-03-05", "--trace",    "/dev/null"}},
        {Program::Game,
         {"--window", "800x600", "--fullscreen", "--lang", "de", "--start", "Level_screen", "--trace",
          "/tmp/t.jsonl", "--quit-after", "2.5", "--screenshot", "/tmp/s.png"}},
        {Program::Game, {"--bench-startup"}},
        {Program::Game, {"--bench-frames", "bench/scripts/host-minutes.txt"}},
    };
    for (const Case& c : cases) {
        Parsed first = parse(c.program, c.args);
        ASSERT_TRUE(first.ok) << first.error;
        const std::vector<std::string> written = shell::commandLineFor(c.program, first.choices);
        EXPECT_EQ(written, std::vector<std::string>(c.args.begin(), c.args.end()));
        // Holds pointers into the strings of written, which must stay alive and unchanged until
        // the second parse is done.
        std::vector<const char*> again;
        for (const std::string& w : written)
            again.push_back(w.c_str());
        Parsed second = parse(c.program, again);
        ASSERT_TRUE(second.ok) << second.error;
        // The two sets of choices are compared through their written form, not field by field.
        EXPECT_EQ(shell::commandLineFor(c.program, second.choices), written);
    }
    // A single quote cannot stand inside single quotes, so the word closes its quotes, adds an
    // escaped quote and opens them again: it's here becomes 'it'\''s here'. Words without blanks
    // or quotes, such as a=1, stay bare.
    EXPECT_EQ(shell::shellWords({"zumbalo-sim", "--assets", "/tmp/it's here", "--set", "a=1"}),
              "zumbalo-sim --assets '/tmp/it'\\''s here' --set a=1");
}

// The names are searched for together with their value placeholders, so a changed placeholder in
// the usage text fails here as well.
TEST(CommandLineOptions, UsageNamesEachProgramsOwnOptions) {
    std::string game = shell::usage(Program::Game), sim = shell::usage(Program::Simulator);
    for (const char* shared : {"--seed N", "--window WxH", "--lang CODE", "--data-dir DIR", "--assets DIR",
                               "--start SCREEN", "--trace FILE"}) {
        EXPECT_NE(game.find(shared), std::string::npos) << shared;
        EXPECT_NE(sim.find(shared), std::string::npos) << shared;
    }
    // An option of one program must also be absent from the other's text, so moving it to the
    // shared ones means moving it to the list above.
    for (const char* own : {"--quit-after S", "--fullscreen", "--screenshot FILE", "--bench-startup"}) {
        EXPECT_NE(game.find(own), std::string::npos) << own;
        EXPECT_EQ(sim.find(own), std::string::npos) << own;
    }
    for (const char* own : {"--set KEY=VALUE", "[SCRIPT]"}) {
        EXPECT_NE(sim.find(own), std::string::npos) << own;
        EXPECT_EQ(game.find(own), std::string::npos) << own;
    }
}

} // namespace
