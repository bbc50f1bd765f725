// SPDX-License-Identifier: Apache-2.0
// UTF-8 text to code points and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The code points of `text`. Each byte that does not start a well-formed sequence becomes
/// U+FFFD, so bad text still shows something: a stray or missing continuation byte, an overlong
/// form (a code point written with more bytes than it needs), a surrogate (U+D800..U+DFFF) and
/// anything above U+10FFFF.
std::vector<char32_t> decodeUtf8(std::string_view text);

/// Appends the UTF-8 form of `cp` (a code point up to U+10FFFF) to `out`.
void appendUtf8(std::string& out, char32_t cp);

} // namespace engine
