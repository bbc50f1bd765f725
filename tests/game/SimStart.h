// SPDX-License-Identifier: Apache-2.0
// Starting a simulator in a test: a start that fails ends the test with its reason, instead of
// letting the next step crash on a scene that is not running.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/headless/Simulator.h"

namespace zbtest {

/// Starts `sim`. Use as ASSERT_TRUE(zbtest::started(sim)).
inline ::testing::AssertionResult started(headless::Simulator& sim) {
    std::string error;
    if (sim.startup(&error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the game did not start: " << error;
}

/// Starts `sim` from a helper's constructor, where an ASSERT cannot end the test: a failed start
/// throws, and the test fails with the reason.
inline void startOrThrow(headless::Simulator& sim) {
    std::string error;
    if (!sim.startup(&error)) throw std::runtime_error("the game did not start: " + error);
}

} // namespace zbtest
