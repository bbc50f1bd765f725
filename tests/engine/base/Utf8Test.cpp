// SPDX-License-Identifier: Apache-2.0
// UTF-8 decoding: well-formed sequences give their code point, every other byte gives U+FFFD.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"

namespace {

constexpr char32_t R = 0xFFFD;

// An overlong form spells a code point in more bytes than it needs: C0 AF would carry the bits of
// 0x2F, which fits in one byte, so both bytes are replaced. For a good sequence, E2 82 AC gives
// 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        const char* what;
        // Built from a literal, so it would end at a zero byte; code point 0 is left to the
        // round-trip test. Some literals are split because a hex escape takes in every hex digit
        // after it, and the letters "A" and "b" are hex digits.
        std::string bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"ASCII", "Az", {'A', 'z'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"the smallest two-byte", "\xC2\x80", {0x80}},
        {"the smallest three-byte", "\xE0\xA0\x80", {0x800}},
        {"the smallest four-byte", "\xF0\x90\x80\x80", {0x10000}},
        {"just below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"just above the surrogates", "\xEE\x80\x80", {0xE000}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"overlong two-byte '/'", "\xC0\xAF", {R, R}},
        {"overlong two-byte U+7F", "\xC1\xBF", {R, R}},
        {"overlong three-byte U+7FF", "\xE0\x9F\xBF", {R, R, R}},
        {"overlong four-byte U+FFFF", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"a high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"a low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"a lead byte that starts nothing", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"a stray continuation byte",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"a sequence cut by a letter",
         "\xE2\x82"
         "A",
         {R, R, 'A'}},
        {"a sequence cut by the end", "x\xF0\x9F\x98", {'x', R, R, R}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << c.what;
}

TEST(Utf8, EncodingAndDecodingGoRoundEveryLength) {
    // These are the first and last code points of each encoded length, from one byte (0 to 0x7F)
    // to four (0x10000 to 0x10FFFF).
    for (char32_t cp : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                        char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        // Fresh for each code point, since the encoder appends to what is there.
        std::string bytes;
        engine::appendUtf8(bytes, cp);
        EXPECT_EQ(engine::decodeUtf8(bytes), std::vector<char32_t>{cp})
            << std::hex << static_cast<uint32_t>(cp);
    }
}

} // namespace
