// SPDX-License-Identifier: Apache-2.0
// Numbers read from text: the whole text is the number, and it lies in the range asked for.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace engine {

/// A decimal whole number that is all of `text` (digits with an optional leading '+' or '-'),
/// from `min` to `max`; nothing when the text is anything else or the number lies outside.
std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max);

/// A finite decimal number that is all of `text` (an optional leading '+' or '-', digits, a
/// point, an exponent; no hexadecimal, "inf" or "nan"), from `min` to `max`.
std::optional<double> parseDecimalNumber(std::string_view text,
                                         double min = std::numeric_limits<double>::lowest(),
                                         double max = std::numeric_limits<double>::max());

} // namespace engine
