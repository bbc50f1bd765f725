// SPDX-License-Identifier: Apache-2.0
// Screens by name: each screen registers the function that builds its scene, so a driver
// (the simulator's --start) can open any screen without knowing its class.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

/// Makes `name` known with the function that builds its scene; a second call replaces the first,
/// an empty function removes the name.
void registerScreen(const std::string& name, std::function<engine::Scene*()> makeScene);
/// The function registered for `name`; empty when there is none.
std::function<engine::Scene*()> screenMaker(const std::string& name);
/// Builds the scene of screen `name`; null when no such screen is registered.
engine::Scene* makeScreen(const std::string& name);
/// Every registered screen name, sorted.
std::vector<std::string> screenNames();

/// The game's own screens by class name (Screens.cpp), the one list of them: the registry
/// starts with these, and --start's help and the monkey's checks name them from it.
std::vector<std::pair<std::string, std::function<engine::Scene*()>>> gameScreens();
/// The names of gameScreens(), in its order.
const std::vector<std::string>& gameScreenNames();

} // namespace game
