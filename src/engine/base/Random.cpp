// SPDX-License-Identifier: Apache-2.0
// Mersenne Twister stream with a queue of injected values in front of it.
#include "engine/base/Random.h"

#include <deque>
#include <random>

namespace engine {

namespace {
// Serves numbers from one process-wide source: queued values first, then a Mersenne Twister, which
// does not advance while the queue supplies the numbers.
struct RandomSource {
    std::mt19937 stream{1u};
    std::deque<uint32_t> injected;
};

RandomSource& source() {
    static RandomSource s;
    return s;
}
} // namespace

uint32_t random() {
    RandomSource& s = source();
    if (!s.injected.empty()) {
        uint32_t v = s.injected.front();
        s.injected.pop_front();
        return v;
    }
    return static_cast<uint32_t>(s.stream());
}

void seedRandom(uint32_t seed) {
    RandomSource& s = source();
    s.stream.seed(seed);
    s.injected.clear();
}

void injectRandom(std::vector<uint32_t> values) {
    RandomSource& s = source();
    s.injected.insert(s.injected.end(), values.begin(), values.end());
}

int randomIndex(int n) {
    if (n <= 0) return 0;
    // The unsigned remainder keeps the index from going negative: 4294967295 with n = 10 gives 5,
    // where a signed -1 would give -1.
    return static_cast<int>(random() % static_cast<uint32_t>(n));
}

} // namespace engine
