// SPDX-License-Identifier: Apache-2.0
// A screen registered for the length of a test: the destructor puts back what the name held
// before (another screen's maker, or nothing), so no test changes the registry for the next.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "game/app/ScreenRegistry.h"

namespace zbtest {

class ScopedScreen {
public:
    ScopedScreen(std::string name, std::function<engine::Scene*()> make)
        : m_name(std::move(name)), m_previous(game::screenMaker(m_name)) {
        game::registerScreen(m_name, std::move(make));
    }
    ~ScopedScreen() { game::registerScreen(m_name, std::move(m_previous)); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    std::string m_name;
    std::function<engine::Scene*()> m_previous;
};

} // namespace zbtest
