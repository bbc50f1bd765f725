// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Utf8.h"

namespace engine {

namespace {
// Converts between UTF-8 bytes and code points. Decoding takes the length from the lead byte,
// gathers six bits from each following byte and then checks the result; bad input becomes U+FFFD
// rather than ending the decode.
constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte starts; 0 for a byte that cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}
} // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    // The smallest code point each length may carry: below it the form is overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t len = sequenceLength(lead);
        bool ok = len != 0 && i + len <= text.size();
        // The mask keeps the lead's payload bits: for E2 82 AC, 0x7F >> 3 is 0x0F, which leaves 2;
        // the next bytes make it 0x82, then 0x20AC.
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // C0 80 would decode to 0, below the 0x80 that two bytes must reach, so it is refused.
        ok = ok && cp >= kSmallest[len] && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        if (!ok) {
            out.push_back(kReplacement);
            // Skips one byte, not len, so a valid character after a broken lead survives: E2 41
            // gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace engine
