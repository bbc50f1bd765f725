// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
// std::from_chars reads a '-' but not a '+': a '+' goes, unless a second sign follows it.
bool dropPlus(std::string_view& text) {
    if (text.empty() || text[0] != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text[0] != '-' && text[0] != '+';
}
} // namespace

std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max) {
    if (!dropPlus(text)) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> parseDecimalNumber(std::string_view text, double min, double max) {
    if (!dropPlus(text)) return std::nullopt;
    // from_chars also reads "inf", "infinity" and "nan": only digits, points, signs and exponents pass.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0;
#if __cpp_lib_to_chars >= 201611L
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end) return std::nullopt;
#else
    // A standard library without floating-point from_chars (LLVM 14's libc++, as emscripten and
    // the NDK ship it): strtod on the checked characters reads the same numbers (the "C" locale
    // is the only one the game runs in).
    if (text.empty()) return std::nullopt;
    const std::string copy(text);
    char* stop = nullptr;
    value = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
#endif
    if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
    return value;
}

} // namespace engine
