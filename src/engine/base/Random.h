// SPDX-License-Identifier: Apache-2.0
// The engine's one source of random numbers: seedable, and injectable for scripted runs.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Next uniform 32-bit number: an injected value if any is queued, else the seeded stream.
uint32_t random();
/// Restarts the seeded stream (the default seed is 1); queued injected values are dropped.
void seedRandom(uint32_t seed);
/// Queues values that the next calls of random() return first, in order.
void injectRandom(std::vector<uint32_t> values);
/// A random index 0..n - 1 (random() % n); 0 when n <= 0.
int randomIndex(int n);

} // namespace engine
