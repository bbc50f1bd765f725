// SPDX-License-Identifier: Apache-2.0
// Data-file names made from a printf pattern and a number ("Number_%d.png" with 7).
#pragma once

#include <cstdio>
#include <string>

namespace game {

/// The pattern with `n` in place of its one "%d".
inline std::string fileName(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

} // namespace game
