// SPDX-License-Identifier: Apache-2.0
#include "game/app/ScreenRegistry.h"

#include <map>
#include <mutex>

namespace game {
namespace {
// Function-local so that screens may register from static initialisers in any order; the
// game's own screens are added on first use.
std::map<std::string, std::function<engine::Scene*()>>& registry() {
    static std::map<std::string, std::function<engine::Scene*()>> screens = [] {
        std::map<std::string, std::function<engine::Scene*()>> builtIn;
        for (auto& [name, make] : gameScreens())
            builtIn[name] = make;
        return builtIn;
    }();
    return screens;
}
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
} // namespace

void registerScreen(const std::string& name, std::function<engine::Scene*()> makeScene) {
    std::lock_guard lock(registryMutex());
    if (makeScene)
        registry()[name] = std::move(makeScene);
    else
        registry().erase(name);
}

std::function<engine::Scene*()> screenMaker(const std::string& name) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

engine::Scene* makeScreen(const std::string& name) {
    // The maker runs outside the lock: building a scene may look up other screens.
    std::function<engine::Scene*()> make = screenMaker(name);
    return make ? make() : nullptr;
}

std::vector<std::string> screenNames() {
    std::lock_guard lock(registryMutex());
    std::vector<std::string> names;
    for (const auto& [name, make] : registry())
        names.push_back(name);
    return names;
}

const std::vector<std::string>& gameScreenNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : gameScreens())
            out.push_back(name);
        return out;
    }();
    return names;
}

} // namespace game
