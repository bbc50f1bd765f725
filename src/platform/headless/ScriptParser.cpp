// SPDX-License-Identifier: Apache-2.0
#include "platform/headless/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Numbers.h"
#include "game/app/AppEntry.h"
#include "game/app/Children.h"
#include "platform/shell/Keys.h"

namespace headless {
namespace {

// Turns script text into Command records without running anything. parseScript cuts the text at
// newlines and hands each piece to parseLine, which drops the comment, splits the rest into words,
// finds the first word in a table and then checks the arguments in a switch on the kind it found.
// commandName reads the same table the other way, from kind to word. The calls share nothing but
// constant tables. A bad line comes back as a ParseResult with ok false and a text that names the
// line, and parseScript stops there.
struct Entry {
    const char* name;
    CommandKind kind;
};
// A new kind needs a row here and a case in parseLine's switch. Each name and each kind may stand
// here once only: parseLine keeps the last row that matches a word, while commandName returns the
// first that matches a kind. None has no row, since no word asks for it.
constexpr Entry kCommands[] = {
    {"wait", CommandKind::Wait},
    {"frames", CommandKind::Frames},
    {"tap", CommandKind::Tap},
    {"down", CommandKind::Down},
    {"move", CommandKind::Move},
    {"up", CommandKind::Up},
    {"tapnode", CommandKind::TapNode},
    {"back", CommandKind::Back},
    {"pause", CommandKind::Pause},
    {"resume", CommandKind::Resume},
    {"surface", CommandKind::Surface},
    {"host", CommandKind::Host},
    {"rand", CommandKind::Rand},
    {"dump", CommandKind::Dump},
    {"shot", CommandKind::Shot},
    {"quit", CommandKind::Quit},
    {"touches", CommandKind::Touches},
    {"start", CommandKind::Start},
    {"monkey", CommandKind::Monkey},
    {"check", CommandKind::Check},
    {"gatemonkey", CommandKind::GateMonkey},
    {"child", CommandKind::Child},
    {"key", CommandKind::Key},
    {"switch", CommandKind::Switch},
    {"frame", CommandKind::Frame},
};

// "ScaleMyView ARG, isAdColonyAdAvailable, ... or saveShareCallback".
std::string nativeMethodList() {
    std::string list;
    for (size_t i = 0; i < std::size(game::kNativeMethods); ++i) {
        const game::NativeMethod& m = game::kNativeMethods[i];
        // The name before the last separator and the last name are joined by "or", the others by
        // commas: three methods read "a, b or c".
        if (i > 0) list += i + 1 == std::size(game::kNativeMethods) ? " or " : ", ";
        list += m.name;
        if (m.argument == game::NativeArgument::Text) list += " ARG";
    }
    return list;
}

// '\r' counts as blank so that scripts with CRLF line ends parse the same. '\n' does not:
// parseScript has cut the text there already, and one that reaches parseLine inside a line is
// refused as a control character.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Narrows the view and copies nothing, so the result still points into the caller's text. The host
// command relies on that when it works out an offset from word pointers.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !isBlank(s[i]))
            ++i;
        // After trailing blanks start equals i, so no empty word is added. A run of blanks
        // separates words just as a single one does.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A finite decimal number spanning the whole token (no hex floats, no inf or nan).
bool parseNumber(std::string_view token, double& out) {
    auto v = engine::parseDecimalNumber(token);
    if (!v) return false;
    // Written on success only. Callers pass doubles they have not initialised, so they must test
    // the result before reading the value.
    out = *v;
    return true;
}

// A non-negative whole number, decimal or 0x hexadecimal, no larger than `max`.
bool parseUnsigned(std::string_view token, uint64_t max, uint64_t& out) {
    int base = 10;
    // Needs at least one character after the prefix. "0x1F" is read as "1F" in base 16 and gives
    // 31; a bare "0x" stays decimal and fails because reading stops at the x.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        token.remove_prefix(2);
    }
    // from_chars reads no sign for an unsigned number, so "-1" and "+1" stop at their first byte.
    uint64_t v = 0;
    const char* end = token.data() + token.size();
    auto [stop, ec] = std::from_chars(token.data(), end, v, base);
    // Reading must end exactly at the end of the token, which refuses "12a". A number too big for
    // 64 bits shows up in ec, one that merely passes the caller's limit in the last test.
    if (token.empty() || ec != std::errc() || stop != end || v > max) return false;
    out = v;
    return true;
}

// Counts are decimal only; hexadecimal is for rand values and seeds.
bool isHex(std::string_view token) {
    // Looks at the prefix only and does not check the digits. It is used beside parseUnsigned,
    // which takes both bases, to turn hexadecimal down where a plain count is wanted.
    return token.size() > 1 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
}

std::string quoted(std::string_view s) {
    // Keeps error texts short when a script holds a very long word: 41 bytes are shown as the
    // first 40 and "...".
    constexpr size_t kShown = 40;
    std::string out = "'";
    out += s.substr(0, kShown);
    if (s.size() > kShown) out += "...";
    return out + "'";
}

} // namespace

const char* commandName(CommandKind kind) {
    for (const Entry& e : kCommands)
        if (e.kind == kind) return e.name;
    // Reached for None. The result is an empty string and not null, so a std::string can be built
    // from it directly.
    return "";
}

// The command is filled in as the checks go along, so after a failure it may hold some of the
// line's values. Look at ok before using it.
ParseResult ScriptParser::parseLine(std::string_view line, int lineNumber) {
    ParseResult r;
    r.command.line = lineNumber;
    auto fail = [&](const std::string& what) {
        r.ok = false;
        r.error = "line " + std::to_string(lineNumber) + ": " + what;
        return r;
    };

    // The cut comes before the split and knows no quoting or escape, so a '#' cannot be part of an
    // argument: "host NAME a#b" passes on just "a".
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    // Comes after the comment and the outer blanks are gone, so a trailing '\r' passes but one in
    // the middle does not. Without the cast, bytes from 0x80 up would be negative where char is
    // signed, and UTF-8 text would be refused.
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return fail("control character in the line");
    std::vector<std::string_view> words = split(line);
    if (words.empty()) {
        r.ok = true;
        return r;
    }

    const std::string_view word = words[0];
    const Entry* entry = nullptr;
    // The whole word must match, in lower case: "Tap" and "taps" are unknown commands.
    for (const Entry& e : kCommands)
        if (word == e.name) entry = &e;
    if (!entry) return fail("unknown command " + quoted(word));
    Command& cmd = r.command;
    cmd.kind = entry->kind;
    const std::string name = entry->name;
    // The command word is not counted, so words[args] is the last word of the line.
    const size_t args = words.size() - 1;

    auto coordinate = [&](std::string_view token, float& out) -> bool {
        double v;
        // The limit is tested on the double, before narrowing, and applies to both signs: -100000
        // and 100000 pass.
        if (!parseNumber(token, v) || std::fabs(v) > kMaxCoordinate) return false;
        out = static_cast<float>(v);
        return true;
    };
    auto finger = [&](std::string_view token, int& out) -> bool {
        uint64_t v;
        if (!parseUnsigned(token, kMaxFinger, v) || isHex(token)) return false;
        out = static_cast<int>(v);
        return true;
    };
    // tap is one finger's down and up; down, move and up may name the finger.
    auto point = [&]() -> bool {
        // "down 10 20 3" names finger 3 and "down 10 20" leaves finger at its default of 0. "tap
        // 10 20 3" is refused, because tap takes no finger.
        if (args != 2 && (args != 3 || cmd.kind == CommandKind::Tap)) return false;
        if (!coordinate(words[1], cmd.x) || !coordinate(words[2], cmd.y)) return false;
        return args == 2 || finger(words[3], cmd.finger);
    };

    switch (cmd.kind) {
    case CommandKind::Wait: {
        double s;
        if (args != 1 || !parseNumber(words[1], s)) return fail("wait needs one number of seconds");
        if (s < 0 || s > kMaxWaitSeconds)
            return fail("wait: seconds must be between 0 and " +
                        std::to_string(static_cast<int>(kMaxWaitSeconds)));
        cmd.seconds = s;
        // Rounds to the nearest frame at 60 a second: 0.5 gives 30 frames, 0.01 gives 1 and 0.005
        // gives 0. The longest wait gives 216000, the same as kMaxFrames, so it fits an int.
        cmd.frames = static_cast<int>(std::lround(s * 60.0));
        break;
    }
    case CommandKind::Frame: {
        double s;
        // The length is kept as it is and not turned into 60ths, so cmd.frames stays 0. Zero is a
        // valid length.
        if (args != 1 || !parseNumber(words[1], s) || s < 0 || s > 1)
            return fail("frame needs one number of seconds from 0 to 1");
        cmd.seconds = s;
        break;
    }
    case CommandKind::Frames: {
        uint64_t n;
        if (args != 1 || !parseUnsigned(words[1], kMaxFrames, n) || isHex(words[1]))
            return fail("frames needs a whole number from 0 to " + std::to_string(kMaxFrames));
        cmd.frames = static_cast<int>(n);
        break;
    }
    case CommandKind::Tap:
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
        if (!point())
            return fail(name + " needs two numbers X Y (design points, at most " +
                        std::to_string(static_cast<int>(kMaxCoordinate)) + " in size)" +
                        (cmd.kind == CommandKind::Tap
                             ? std::string()
                             : " and maybe a finger 0 to " + std::to_string(kMaxFinger)));
        break;
    case CommandKind::Touches: {
        const std::string usage = "touches needs a phase (down, move, up or cancel) and 1 to " +
                                  std::to_string(kMaxFingers) + " fingers as ID X Y (ID 0 to " +
                                  std::to_string(kMaxFinger) + ", each once)";
        // One phase word and three words a finger: two fingers make 7 arguments, and (7 - 1) / 3
        // is 2. The first test also stops a phase with no fingers, which the remainder test would
        // let through, and keeps args - 1 from wrapping below zero.
        if (args < 4 || (args - 1) % 3 != 0 || (args - 1) / 3 > kMaxFingers) return fail(usage);
        if (words[1] == "down")
            cmd.phase = CommandKind::Down;
        else if (words[1] == "move")
            cmd.phase = CommandKind::Move;
        else if (words[1] == "up")
            cmd.phase = CommandKind::Up;
        else if (words[1] == "cancel")
            cmd.phase = CommandKind::None;
        else
            return fail(usage);
        for (size_t i = 2; i + 2 < words.size(); i += 3) {
            Command::FingerPoint f{};
            if (!finger(words[i], f.id) || !coordinate(words[i + 1], f.x) || !coordinate(words[i + 2], f.y))
                return fail(usage);
            // Compares with the fingers taken so far, before this one is added; with so few
            // fingers a plain loop will do.
            for (const Command::FingerPoint& other : cmd.fingers)
                if (other.id == f.id) return fail(usage);
            cmd.fingers.push_back(f);
        }
        break;
    }
    case CommandKind::Start:
        if (args != 1) return fail("start needs one screen name");
        cmd.name = std::string(words[1]);
        break;
    case CommandKind::Monkey:
    case CommandKind::GateMonkey: {
        const std::string name = commandName(cmd.kind);
        const char* what = cmd.kind == CommandKind::Monkey ? " events" : " attempts";
        uint64_t n, seed = 0;
        // The monkey's last word may be "keys": events that lean on the keys and the switch.
        cmd.keys = cmd.kind == CommandKind::Monkey && args >= 2 && words[args] == "keys";
        // "monkey 500 7 keys" leaves 2 numbers and "monkey 500 keys" leaves 1. In "monkey keys"
        // the word stands where the count belongs, so it is read as a number and refused.
        const size_t numbers = args - (cmd.keys ? 1 : 0);
        if (numbers < 1 || numbers > 2 || !parseUnsigned(words[1], kMaxMonkeyEvents, n) || isHex(words[1]))
            return fail(name + " needs a number of" + what + " from 0 to " +
                        std::to_string(kMaxMonkeyEvents) + " and maybe a 32-bit seed" +
                        (cmd.kind == CommandKind::Monkey ? ", then maybe keys" : ""));
        // Hexadecimal is welcome here, unlike in the count before it.
        if (numbers == 2 && !parseUnsigned(words[2], std::numeric_limits<uint32_t>::max(), seed))
            return fail(name + ": " + quoted(words[2]) + " is not a 32-bit unsigned seed");
        cmd.count = n;
        cmd.seed = static_cast<uint32_t>(seed);
        // Tells a seed of 0 given in the script from no seed at all; without one, the simulator
        // uses the seed from its options.
        cmd.hasSeed = numbers == 2;
        break;
    }
    case CommandKind::Child: {
        uint64_t slot;
        // Slots count from 1 but parseUnsigned starts at 0, hence the extra test.
        if (args != 1 || !parseUnsigned(words[1], game::kChildPictures, slot) || isHex(words[1]) || slot == 0)
            return fail("child needs a slot from 1 to " + std::to_string(game::kChildPictures));
        cmd.count = slot;
        break;
    }
    case CommandKind::TapNode:
        if (args != 1) return fail("tapnode needs one node name");
        cmd.name = std::string(words[1]);
        break;
    case CommandKind::Key:
        // The argument count is tested first, so words[1] and words[2] exist when they are read.
        // Looking the key up here makes a misspelt one fail before the script runs.
        if (args < 1 || args > 2 || !shell::keyFor(shell::KeySource::Script, words[1]) ||
            (args == 2 && words[2] != "repeat"))
            return fail("key needs one key: escape, left, right, up, down, tab, shift+tab, enter or space, "
                        "and maybe repeat");
        cmd.name = std::string(words[1]);
        cmd.repeat = args == 2;
        break;
    case CommandKind::Dump:
        if (args > 1) return fail("dump takes at most one node name");
        // Without a name, cmd.name stays empty, which Simulator::dump takes as the whole running
        // scene.
        if (args == 1) cmd.name = std::string(words[1]);
        break;
    case CommandKind::Shot:
        if (args != 1) return fail("shot needs one file name");
        cmd.name = std::string(words[1]);
        break;
    case CommandKind::Host: {
        if (args < 1) return fail("host needs a method: " + nativeMethodList());
        const game::NativeMethod* method = game::findNativeMethod(words[1]);
        if (!method) return fail("host: unknown method " + quoted(words[1]));
        cmd.name = method->name;
        if (method->argument == game::NativeArgument::Text) {
            if (args < 2) return fail("host " + cmd.name + " needs an argument");
            // The argument is the rest of the line: the host hands over any text.
            std::string_view rest = line.substr(static_cast<size_t>(words[2].data() - line.data()));
            // rest is cut out of the line itself and not joined from the words, so blanks inside
            // the text survive: "a   b" keeps its three spaces.
            cmd.arg = std::string(trim(rest));
            cmd.hasArg = true;
        } else if (args > 1) {
            return fail("host " + cmd.name + " takes no argument");
        }
        break;
    }
    case CommandKind::Rand:
        if (args < 1) return fail("rand needs at least one value");
        if (args > kMaxRandValues)
            return fail("rand takes at most " + std::to_string(kMaxRandValues) + " values");
        for (size_t i = 1; i < words.size(); ++i) {
            uint64_t v;
            if (!parseUnsigned(words[i], std::numeric_limits<uint32_t>::max(), v))
                return fail("rand: " + quoted(words[i]) + " is not a 32-bit unsigned value");
            cmd.values.push_back(static_cast<uint32_t>(v));
        }
        break;
    case CommandKind::Back:
    case CommandKind::Switch:
    case CommandKind::Pause:
    case CommandKind::Resume:
    case CommandKind::Surface:
    case CommandKind::Quit:
    case CommandKind::Check:
        if (args != 0) return fail(name + " takes no argument");
        break;
    case CommandKind::None:
        break;
    }
    // ok starts out false, and only this line and the blank-line case set it. A new case that
    // breaks out of the switch therefore reports success.
    r.ok = true;
    return r;
}

bool ScriptParser::parseScript(std::string_view text, std::vector<Command>& out, std::string* error) {
    int lineNumber = 0;
    size_t pos = 0;
    // With <= an empty text still counts as one blank line, and so does the empty piece after a
    // final newline. Both parse to None and add nothing.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        ParseResult r = parseLine(text.substr(pos, end - pos), lineNumber);
        if (!r.ok) {
            if (error) *error = r.error;
            return false;
        }
        // Blank lines add no command but were counted above, so the line numbers match the script.
        // Commands are appended: whatever out held before the call stays.
        if (r.command.kind != CommandKind::None) out.push_back(std::move(r.command));
        if (end == text.size()) break;
        pos = end + 1;
    }
    return true;
}

} // namespace headless
