// SPDX-License-Identifier: Apache-2.0
// Numbers read from text: the whole text, within the range, decimal only.
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/Numbers.h"

namespace {

// The last rows sit on the edge of the type as well as of the range: 9223372036854775808 is
// LLONG_MAX + 1, which no long long can hold, so it has to be refused and not wrapped or clamped
// to the maximum.
TEST(Numbers, WholeNumbersAreAllOfTheTextAndInRange) {
    struct Case {
        const char* text;
        long long min, max;
        // An empty optional means refused, which keeps a refusal apart from a real zero: "0" gives
        // 0, while "" gives nothing.
        std::optional<long long> expected;
    } cases[] = {
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"11", 0, 10, std::nullopt},
        {"-1", 0, 10, std::nullopt},
        {"-7", -10, 10, -7},
        {"+7", -10, 10, 7},
        {"+-7", -10, 10, std::nullopt},
        {"++7", -10, 10, std::nullopt},
        {"+", -10, 10, std::nullopt},
        {"-", -10, 10, std::nullopt},
        {"", -10, 10, std::nullopt},
        {" 7", -10, 10, std::nullopt},
        {"7 ", -10, 10, std::nullopt},
        {"7x", -10, 10, std::nullopt},
        {"0x7", -10, 10, std::nullopt},
        {"1e2", 0, 1000, std::nullopt},
        {"007", 0, 10, 7},
        {"9223372036854775807", 0, LLONG_MAX, LLONG_MAX},
        {"9223372036854775808", 0, LLONG_MAX, std::nullopt},
        {"-9223372036854775808", LLONG_MIN, 0, LLONG_MIN},
        {"4294967295", 0, 4294967295LL, 4294967295LL},
        {"4294967296", 0, 4294967295LL, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::parseWholeNumber(c.text, c.min, c.max), c.expected) << "'" << c.text << "'";
}

// These rows pass no bounds. "1e999" is well-formed but too large for a double, and ".5" and "5."
// show that digits on one side of the point are enough, while "." has none.
TEST(Numbers, DecimalNumbersAreFiniteDecimalAndInRange) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"0.5", 0.5},
        {"+0.5", 0.5},
        {"-2", -2.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.5s", std::nullopt},
        {" 1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
    };
    // The comparison is exact, with no tolerance: "1E-2" must give the very double that the
    // literal 0.01 gives.
    for (const Case& c : cases)
        EXPECT_EQ(engine::parseDecimalNumber(c.text), c.expected) << "'" << c.text << "'";
    // Both texts are well-formed, so only the bounds 0 and 2 can refuse them.
    EXPECT_EQ(engine::parseDecimalNumber("3", 0, 2), std::nullopt) << "above the range";
    EXPECT_EQ(engine::parseDecimalNumber("-0.1", 0, 2), std::nullopt) << "below the range";
}

} // namespace
