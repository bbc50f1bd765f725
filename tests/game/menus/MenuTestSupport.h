// SPDX-License-Identifier: Apache-2.0
// Helpers for the menu screens' scenario tests: trace queries.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/Simulator.h"

namespace menustest {

using nlohmann::json;

/// Events named `ev` from position `from` of the trace on.
inline std::vector<json> eventsSince(const headless::Simulator& sim, size_t from, const std::string& ev) {
    std::vector<json> out;
    const auto& all = sim.trace();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i]["ev"] == ev) out.push_back(all[i]);
    return out;
}

/// The host methods called from position `from` of the trace on, in order.
inline std::vector<std::string> hostCallsSince(const headless::Simulator& sim, size_t from) {
    std::vector<std::string> out;
    for (const json& e : eventsSince(sim, from, "host"))
        out.push_back(e["method"]);
    return out;
}

inline size_t count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

/// The log lines from position `from` on.
inline std::vector<std::string> logsSince(const headless::Simulator& sim, size_t from) {
    std::vector<std::string> out;
    for (const json& e : eventsSince(sim, from, "log"))
        out.push_back(e["text"]);
    return out;
}

} // namespace menustest
