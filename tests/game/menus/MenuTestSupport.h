// Helpers for the menu screens' scenario tests: trace queries and stand-in phases.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Layer.h"
#include "game/app/ScreenRegistry.h"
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

/// Makes sure "Phase_1".."Phase_3" can be opened: a phase not built into the game yet is stood
/// in for by an empty layer of its name, so the way into it can be tested.
inline void ensurePhases() {
    std::vector<std::string> names = game::screenNames();
    for (const char* phase : {"Phase_1", "Phase_2", "Phase_3"}) {
        if (std::find(names.begin(), names.end(), phase) != names.end()) continue;
        std::string name = phase;
        game::registerScreen(name, [name] {
            engine::Scene* scene = engine::Scene::create();
            engine::Layer* layer = engine::Layer::create();
            layer->setName(name);
            scene->addChild(layer);
            return scene;
        });
    }
}

} // namespace menustest
