#include "platform/headless/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/headless/SetValue.h"

namespace headless {
namespace {

bool parseInt(const std::string& s, long long min, long long max, long long& out) {
    if (s.empty() || s.size() > 19) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] >= '0' && s[i] <= '9') && !(i == 0 && s[i] == '-' && s.size() > 1)) return false;
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

} // namespace

bool parseSetValue(const std::string& text, SetValue& out) {
    if (text == "true" || text == "false") {
        out.isBool = true;
        out.boolValue = text == "true";
        return true;
    }
    long long v;
    if (!parseInt(text, INT_MIN, INT_MAX, v)) return false;
    out.isBool = false;
    out.intValue = static_cast<int>(v);
    return true;
}

std::string usage() {
    return "usage: zumbalo-sim [options] [SCRIPT]        SCRIPT: a file; '-' or none reads standard input\n"
           "  --seed N           seed of the game's random source (default 1)\n"
           "  --window WxH       window size in pixels reported at start-up (default 1024x768)\n"
           "  --lang CODE        the device's language, a two-letter code (default en)\n"
           "  --data-dir DIR     the writable folder (default: a temporary folder removed at exit)\n"
           "  --set KEY=VALUE    store VALUE (an integer, true or false) under KEY before start-up\n"
           "  --assets DIR       the data files (default: the built assets)\n"
           "  --start SCREEN     replace the splash with this screen's scene right after start-up\n"
           "  --trace FILE       write the trace to FILE (default: standard output)\n";
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    out.options.traceFile = "-";
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg == "-h" || arg == "--help") {
            out.help = true;
            continue;
        }
        if (arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveScript) return fail("more than one script given: '" + out.script + "' and '" + arg + "'");
            if (arg.empty()) return fail("empty script name");
            out.script = arg;
            haveScript = true;
            continue;
        }
        static const char* const kWithValue[] = {"--seed", "--window", "--lang",  "--data-dir",
                                                 "--set",  "--assets", "--start", "--trace"};
        bool known = false;
        for (const char* o : kWithValue)
            if (arg == o) known = true;
        if (!known) return fail("unknown option '" + arg + "'");
        if (i + 1 >= argc || !argv[i + 1]) return fail(arg + " needs a value");
        std::string value = argv[++i];

        if (arg == "--seed") {
            long long v;
            if (!parseInt(value, 0, 0xffffffffLL, v))
                return fail("--seed needs a whole number from 0 to 4294967295");
            out.options.seed = static_cast<uint32_t>(v);
        } else if (arg == "--window") {
            size_t x = value.find('x');
            long long w, h;
            if (x == std::string::npos || !parseInt(value.substr(0, x), 1, 16384, w) ||
                !parseInt(value.substr(x + 1), 1, 16384, h))
                return fail("--window needs WxH, two whole numbers from 1 to 16384 (for example 1024x768)");
            out.options.windowWidth = static_cast<int>(w);
            out.options.windowHeight = static_cast<int>(h);
        } else if (arg == "--lang") {
            bool ok = value.size() == 2;
            for (char c : value)
                ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            if (!ok) return fail("--lang needs a two-letter language code");
            out.options.lang = value;
        } else if (arg == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder");
            out.options.dataDir = value;
        } else if (arg == "--set") {
            size_t eq = value.find('=');
            SetValue v;
            if (eq == std::string::npos || eq == 0 || !parseSetValue(value.substr(eq + 1), v))
                return fail("--set needs KEY=VALUE with VALUE an integer, true or false (got '" + value +
                            "')");
            out.options.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (arg == "--assets") {
            if (value.empty()) return fail("--assets needs a folder");
            out.options.assets = value;
        } else if (arg == "--start") {
            if (value.empty()) return fail("--start needs a screen name");
            out.options.start = value;
        } else if (arg == "--trace") {
            if (value.empty()) return fail("--trace needs a file");
            out.options.traceFile = value;
        }
    }
    return true;
}

} // namespace headless
