// SPDX-License-Identifier: Apache-2.0
#include "platform/shell/CommandLineOptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstring>
#include <functional>

#include <CLI/CLI.hpp>

#include "engine/base/Numbers.h"
#include "game/app/ScreenRegistry.h"
#include "game/app/Children.h"

namespace shell {
namespace {

// Turns a command line into Choices, and Choices back into words, from one table of rows. Each row
// holds an option's help, its default text for either program and two functions: apply checks a
// value and stores it, written gives the text that apply would take. parseCommandLine lets CLI11
// collect raw values and then runs apply row by row; commandLineFor runs written and keeps what
// differs from a default Choices; usage prints the help. An option whose apply and written
// disagree is lost or changed when a line is replayed.
constexpr int kMaxWindowSide = 16384;

/// One option of the table: its name, its value's name (none for a switch), what it does, the
/// default each program names in its usage text (nullptr: not an option of that program), and
/// how its value goes into Choices ("" when it did, else what is wrong with it).
struct Row {
    const char* name;
    const char* value;
    const char* help;
    // An empty string is not the same as nullptr here: the option exists in the program, but usage
    // prints no default for it.
    const char* gameDefault;
    const char* simDefault;
    // An empty result means success, so a failing apply must return a message; parseCommandLine
    // stops at the first one.
    std::function<std::string(const std::string& value, Choices& out)> apply;
    /// The values that give `apply` the choice back: one for most options, one per repeat, ""
    /// for a switch that is on, none for a choice not given.
    std::function<std::vector<std::string>(const Choices& choices)> written;

    const char* defaultFor(Program program) const {
        return program == Program::Game ? gameDefault : simDefault;
    }
};

using Written = std::vector<std::string>;

/// A text choice as its option's value; none when it was not given.
Written given(const std::string& text) {
    return text.empty() ? Written{} : Written{text};
}

// Refuses only an empty value and leaves the field as it was then; whether the folder exists is
// not looked at here. The result follows apply's rule: empty for success.
std::string needsFolder(const char* option, const std::string& value, std::string& field) {
    if (value.empty()) return std::string(option) + " needs a folder";
    field = value;
    return "";
}

// The game's screens, from their one list.
const std::string& startHelp() {
    // Static because the table keeps only a pointer to these characters: the string has to outlive
    // the rows. The screen names are read once, on the first call.
    static const std::string help = [] {
        std::string names;
        for (const std::string& n : game::gameScreenNames())
            names += (names.empty() ? "" : ", ") + n;
        return "show this screen's scene at once instead of the splash\n(" + names + ")";
    }();
    return help;
}

// Built on the first call and shared afterwards. The order of the rows shows outside: usage lists
// them in it, commandLineFor writes them in it, and parseCommandLine checks them in it.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"--seed", "N", "seed of the game's random source", "1", "1",
         [](const std::string& v, Choices& out) -> std::string {
             auto n = engine::parseWholeNumber(v, 0, UINT32_MAX);
             if (!n) return "--seed needs a whole number from 0 to 4294967295 (got '" + v + "')";
             out.seed = static_cast<uint32_t>(*n);
             return "";
         },
         [](const Choices& c) { return Written{std::to_string(c.seed)}; }},
        {"--window", "WxH", "window size in pixels reported at start-up", "1024x768", "1024x768",
         [](const std::string& v, Choices& out) -> std::string {
             // Without an 'x' the width is parsed from the whole text and the height is none, so
             // "1024" is refused. The npos test also keeps x + 1 from wrapping round to 0 and
             // reading the width again as the height.
             size_t x = v.find('x');
             auto w = engine::parseWholeNumber(std::string_view(v).substr(0, x), 1, kMaxWindowSide);
             auto h = x == std::string::npos
                          ? std::nullopt
                          : engine::parseWholeNumber(std::string_view(v).substr(x + 1), 1, kMaxWindowSide);
             // The upper limit is spelled out in this message, so it has to change together with
             // kMaxWindowSide.
             if (!w || !h)
                 return "--window needs WxH, two whole numbers from 1 to 16384 (for example 1024x768; got '" +
                        v + "')";
             out.windowWidth = static_cast<int>(*w);
             out.windowHeight = static_cast<int>(*h);
             return "";
         },
         [](const Choices& c) {
             return Written{std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight)};
         }},
        {"--fit", "MODE",
         "how the 1024x768 design area fills the window: exact (stretched to\n"
         "fill it) or keep-shape (4:3, centred, the background carried on beside it)",
         "exact", "exact",
         [](const std::string& v, Choices& out) -> std::string {
             if (v != "exact" && v != "keep-shape")
                 return "--fit needs exact or keep-shape (got '" + v + "')";
             out.keepShape = v == "keep-shape";
             return "";
         },
         [](const Choices& c) { return Written{c.keepShape ? "keep-shape" : "exact"}; }},
        {"--fullscreen", nullptr, "fill the screen", "", nullptr,
         [](const std::string&, Choices& out) -> std::string {
             out.fullscreen = true;
             return "";
         },
         [](const Choices& c) { return c.fullscreen ? Written{""} : Written{}; }},
        {"--lang", "CODE", "the device's language, a two-letter code", "the system's", "en",
         [](const std::string& v, Choices& out) -> std::string {
             // Just the form is checked, two ASCII letters in either case; the code is stored with
             // the case it was given in.
             bool ok = v.size() == 2;
             for (char c : v)
                 ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
             if (!ok) return "--lang needs a two-letter language code (got '" + v + "')";
             out.lang = v;
             return "";
         },
         [](const Choices& c) { return given(c.lang); }},
        {"--data-dir", "DIR", "the writable folder: the store and the shared picture",
         "$XDG_DATA_HOME/zumbalo or ~/.local/share/zumbalo", "a temporary folder removed at exit",
         [](const std::string& v, Choices& out) { return needsFolder("--data-dir", v, out.dataDir); },
         [](const Choices& c) { return given(c.dataDir); }},
        {"--set", "KEY=VALUE", "store VALUE (an integer, true or false) under KEY before start-up", nullptr,
         "",
         [](const std::string& v, Choices& out) -> std::string {
             size_t eq = v.find('=');
             SetValue parsed;
             // The order of the tests matters: with no '=' the position is npos, and eq + 1 would
             // wrap to 0 and check the whole text as the value. Position 0 means an empty key.
             if (eq == std::string::npos || eq == 0 || !parseSetValue(v.substr(eq + 1), parsed))
                 return "--set needs KEY=VALUE with VALUE an integer, true or false (got '" + v + "')";
             // The value is kept as text once it is known to parse. Each --set adds a pair, so a
             // repeated key stays in the list twice, in the order given.
             out.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
             return "";
         },
         [](const Choices& c) {
             Written out;
             for (const auto& [key, value] : c.sets)
                 out.push_back(key + "=" + value);
             return out;
         }},
        {"--child", "N", "play as the child in slot N, from 1 (a new slot gets a child of its own)",
         "the current child", "the current child",
         [](const std::string& v, Choices& out) -> std::string {
             auto n = engine::parseWholeNumber(v, 1, game::kChildPictures);
             if (!n)
                 return "--child needs a slot from 1 to " + std::to_string(game::kChildPictures) + " (got '" +
                        v + "')";
             out.child = static_cast<int>(*n);
             return "";
         },
         [](const Choices& c) { return c.child > 0 ? Written{std::to_string(c.child)} : Written{}; }},
        {"--assets", "DIR", "the data files", "the built assets", "the built assets",
         [](const std::string& v, Choices& out) { return needsFolder("--assets", v, out.assets); },
         [](const Choices& c) { return given(c.assets); }},
        {"--start", "SCREEN", startHelp().c_str(), "", "",
         [](const std::string& v, Choices& out) -> std::string {
             if (v.empty()) return "--start needs a screen name";
             out.start = v;
             return "";
         },
         [](const Choices& c) { return given(c.start); }},
        {"--date", "YYYY-MM-DD", "the date the engine's clock gives (the learning record's days)", nullptr,
         "2026-01-05",
         [](const std::string& v, Choices& out) -> std::string {
             auto part = [&](size_t at, size_t n, long lo, long hi) {
                 // The length comes first because string_view::substr throws when its start lies
                 // past the end, as position 5 would for "2026".
                 return v.size() == 10 ? engine::parseWholeNumber(std::string_view(v).substr(at, n), lo, hi)
                                       : std::nullopt;
             };
             auto y = part(0, 4, 1, 9999), m = part(5, 2, 1, 12), d = part(8, 2, 1, 31);
             // The ranges alone would let 2026-02-30 through; ok() knows the length of each month
             // and the leap years.
             const bool real = y && m && d &&
                               std::chrono::year_month_day(std::chrono::year(static_cast<int>(*y)),
                                                           std::chrono::month(static_cast<unsigned>(*m)),
                                                           std::chrono::day(static_cast<unsigned>(*d)))
                                   .ok();
             // The separators are read only after real holds, which means the text has ten
             // characters and both positions exist.
             if (!real || v[4] != '-' || v[7] != '-')
                 return "--date needs a date YYYY-MM-DD (got '" + v + "')";
             // Packs the date into decimal digits: 2026-01-05 gives 20260000 + 100 + 5 = 20260105.
             // The written function below takes it apart again with / 10000, / 100 % 100 and %
             // 100.
             out.date = static_cast<int>(*y * 10000 + *m * 100 + *d);
             return "";
         },
         [](const Choices& c) {
             char text[16];
             std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.date / 10000, c.date / 100 % 100,
                           c.date % 100);
             return Written{text};
         }},
        {"--trace", "FILE",
         "write the trace to FILE (JSON Lines: sounds, host calls, stored values,\n"
         "log lines, scene changes, keys and the highlight, each at its game time)",
         "none", "standard output",
         [](const std::string& v, Choices& out) -> std::string {
             if (v.empty()) return "--trace needs a file";
             out.traceFile = v;
             return "";
         },
         [](const Choices& c) { return given(c.traceFile); }},
        {"--quit-after", "S", "close after S seconds", "", nullptr,
         [](const std::string& v, Choices& out) -> std::string {
             auto s = engine::parseDecimalNumber(v);
             if (!s || *s <= 0) return "--quit-after needs a number of seconds above 0 (got '" + v + "')";
             out.quitAfter = *s;
             return "";
         },
         [](const Choices& c) {
             char text[32];
             // Without a precision, to_chars gives the shortest text that stands for exactly this
             // double, so 2.5 is written as "2.5" and no digits are lost in a replay.
             auto end = std::to_chars(text, text + sizeof text, c.quitAfter).ptr;
             return c.quitAfter > 0 ? Written{std::string(text, end)} : Written{};
         }},
        {"--screenshot", "FILE", "with --quit-after: save the last frame as a PNG", "", nullptr,
         [](const std::string& v, Choices& out) -> std::string {
             if (v.empty()) return "--screenshot needs a file";
             out.screenshot = v;
             return "";
         },
         [](const Choices& c) { return given(c.screenshot); }},
        {"--bench-startup", nullptr,
         "print 'bench-startup S', S the seconds from process start to the\n"
         "first frame of the title screen shown, and quit",
         "", nullptr,
         [](const std::string&, Choices& out) -> std::string {
             out.benchStartup = true;
             return "";
         },
         [](const Choices& c) { return c.benchStartup ? Written{""} : Written{}; }},
        {"--bench-frames", "FILE",
         "play the frame script FILE (bench/scripts/host-minutes.txt) with 1/60 s\n"
         "frames, print each timed window's whole-frame p50 and p99, and quit",
         "", nullptr,
         [](const std::string& v, Choices& out) -> std::string {
             if (v.empty()) return "--bench-frames needs a file";
             out.benchFrames = v;
             return "";
         },
         [](const Choices& c) { return given(c.benchFrames); }},
    };
    return rows;
}

const char* programName(Program program) {
    return program == Program::Game ? "zumbalo" : "zumbalo-sim";
}

} // namespace

std::string versionLine(Program program) {
    return std::string(programName(program)) + " " + ZB_VERSION;
}

// Sets isBool to say which of the two value fields counts; the other keeps what it held. On
// failure out is left untouched.
bool parseSetValue(const std::string& text, SetValue& out) {
    if (text == "true" || text == "false") {
        out.isBool = true;
        out.boolValue = text == "true";
        return true;
    }
    auto v = engine::parseWholeNumber(text, INT_MIN, INT_MAX);
    if (!v) return false;
    out.isBool = false;
    out.intValue = static_cast<int>(*v);
    return true;
}

std::string usage(Program program) {
    std::string text = std::string("usage: ") + programName(program) + " [options]";
    if (program == Program::Simulator)
        text += " [SCRIPT]        SCRIPT: a file; '-' or none reads standard input";
    text += "\n";
    text += "  --version          print the program's name and version, and quit\n";
    // Column where the help text starts. A longer left part pushes its own first line on by a
    // space: "  --bench-frames FILE" fills all 21 columns, so its help starts after 22.
    constexpr size_t kHelpColumn = 21;
    for (const Row& row : table()) {
        const char* byDefault = row.defaultFor(program);
        if (!byDefault) continue;
        std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        std::string help = row.help;
        if (*byDefault) {
            // A default that would run past the line's end goes on a line of its own.
            constexpr size_t kLineEnd = 100;
            // Length of the help's last line. With no line break rfind gives npos, and npos + 1
            // wraps to 0, so the whole text counts.
            size_t lastLine = help.size() - std::min(help.size(), help.rfind('\n') + 1);
            // The 12 is the length of " (default: " and ")". For --seed the sum is 21 + 32 + 1 +
            // 12 = 66, which stays on the line; the game's --data-dir comes to 134 and gets a new
            // one.
            bool ownLine = kHelpColumn + lastLine + std::strlen(byDefault) + 12 > kLineEnd;
            help += std::string(ownLine ? "\n" : " ") + "(default: " + byDefault + ")";
        }
        // Indents every continuation line, including one just added for the default, so it has to
        // run after that step. The search goes on behind the break and the inserted spaces hold
        // none, so it ends.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, kHelpColumn, ' ');
        text += left + help + "\n";
    }
    return text;
}

// Compares the written values of each row with those of a default Choices, so a seed of 7 gives
// "--seed" "7" and a seed of 1 gives nothing. The script name, --help and --version have no row
// and are not part of the result.
std::vector<std::string> commandLineFor(Program program, const Choices& choices) {
    const Choices defaults;
    std::vector<std::string> args;
    for (const Row& row : table()) {
        if (!row.defaultFor(program)) continue;
        const Written values = row.written(choices);
        if (values == row.written(defaults)) continue;
        for (const std::string& v : values) {
            args.emplace_back(row.name);
            // A switch's written value is an empty string that only says it is on; passing it
            // along would add an empty argument.
            if (row.value) args.push_back(v);
        }
    }
    return args;
}

std::string shellWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) {
        // An empty word has to be quoted, or the shell would drop it. Characters outside this
        // list, such as a space, $ or *, also bring quotes.
        const bool plain =
            !w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_=./:,+@%") == std::string::npos;
        // Nothing is special between single quotes except the quote itself, so each one closes the
        // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        std::string word = "'";
        for (char c : w)
            word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += (line.empty() ? "" : " ") + (plain ? w : word + "'");
    }
    return line;
}

// Works in two passes. CLI11 first sorts the words into raw values per option, and an error there
// leaves out untouched. The rows then check the values in table order, not in the order typed: for
// "--lang xyz --seed x" the message is about --seed.
bool parseCommandLine(Program program, int argc, const char* const* argv, Choices& out, std::string& error) {
    CLI::App app(programName(program), programName(program));
    // Called without a name, this removes CLI11's own help flag, which would end the parse with an
    // exception. -h then is a plain flag and the caller prints usage.
    app.set_help_flag();
    // Unknown words are collected in remaining() instead of raising an error, so the messages for
    // them are made below.
    app.allow_extras();
    bool help = false, version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);

    // Every value is taken as text, in the order given, and checked by the table's own rule.
    const std::vector<Row>& rows = table();
    // Both lists get their full size before any option is added: CLI11 keeps references to the
    // elements, and growing a list later would leave them dangling. Index i is the same option in
    // rows, values and switches.
    std::vector<std::vector<std::string>> values(rows.size());
    std::vector<int> switches(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].defaultFor(program)) continue;
        // take_all keeps every repeat of an option. allow_extra_args(false) limits each use to one
        // value; otherwise "--seed 5 play.txt" would take the script's name as a second seed.
        if (rows[i].value)
            app.add_option(rows[i].name, values[i])->take_all()->allow_extra_args(false);
        else
            app.add_flag(rows[i].name, switches[i]);
    }
    std::vector<std::string> scripts;
    // All bare words are gathered, so that a second script gets the message below.
    if (program == Program::Simulator) app.add_option("SCRIPT", scripts)->take_all();

    try {
        std::vector<std::string> args;
        // CLI11 reads a vector of arguments from its back, so the words go in last first. A null
        // entry becomes an empty word, because a std::string must not be built from null.
        for (int i = argc - 1; i >= 1; --i)
            args.emplace_back(argv[i] ? argv[i] : "");
        app.parse(args);
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 says "--seed: 1 required TEXT missing"; the option's name comes first.
        std::string what = e.what();
        // Cuts the text at the colon, giving "--seed needs a value". ArgumentMismatch is a kind of
        // ParseError, so its handler has to stand before the general one.
        error = what.substr(0, what.find(':')) + " needs a value";
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Stored before the checks below, so help and version are set even when the call then fails on
    // an unknown word.
    out.help = help;
    out.version = version;
    for (const std::string& extra : app.remaining()) {
        // A lone "-" is the name for standard input, not an option, so the game reports it as an
        // unexpected argument.
        error = !extra.empty() && extra[0] == '-' && extra != "-" ? "unknown option '" + extra + "'"
                                                                  : "unexpected argument '" + extra + "'";
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> given = values[i];
        // A switch counts its uses, but apply runs once however often it was given. Rows of the
        // other program were never added, so they have no values and are passed over.
        if (switches[i] > 0) given.emplace_back();
        for (const std::string& v : given) {
            // Every repeat is checked and applied in turn: "--seed 1 --seed 7" ends with 7, while
            // --set adds to its list.
            error = rows[i].apply(v, out);
            if (!error.empty()) return false;
        }
    }
    if (scripts.size() > 1) {
        error = "more than one script given: '" + scripts[0] + "' and '" + scripts[1] + "'";
        return false;
    }
    // With no script given, out.script keeps the value it came in with, "-" in a fresh Choices.
    if (!scripts.empty()) {
        if (scripts[0].empty()) {
            error = "empty script name";
            return false;
        }
        out.script = scripts[0];
    }
    return true;
}

} // namespace shell
