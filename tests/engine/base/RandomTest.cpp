// SPDX-License-Identifier: Apache-2.0
// The engine's random source: seeded stream, injected values first, index helper.
#include <gtest/gtest.h>

#include <random>

#include "engine/base/Random.h"

namespace {

TEST(Random, FollowsTheSeededMersenneTwister) {
    for (uint32_t seed : {1u, 5u, 0xdeadbeefu}) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(engine::random(), reference());
    }
}

TEST(Random, InjectedValuesComeFirstInOrderThenTheStreamGoesOn) {
    engine::seedRandom(9);
    std::mt19937 reference(9);
    EXPECT_EQ(engine::random(), reference());
    engine::injectRandom({7, 0xffffffffu});
    engine::injectRandom({3});
    EXPECT_EQ(engine::random(), 7u);
    EXPECT_EQ(engine::random(), 0xffffffffu);
    EXPECT_EQ(engine::random(), 3u);
    // The injected draws did not consume the stream.
    EXPECT_EQ(engine::random(), reference());
    EXPECT_EQ(engine::random(), reference());

    // Reseeding starts over and forgets anything still queued.
    engine::injectRandom({1, 2});
    engine::seedRandom(9);
    EXPECT_EQ(engine::random(), std::mt19937(9)());
}

TEST(Random, IndexIsTheDrawModuloTheCount) {
    engine::seedRandom(1);
    engine::injectRandom({17, 17, 6, 0xffffffffu, 42});
    EXPECT_EQ(engine::randomIndex(5), 2);
    EXPECT_EQ(engine::randomIndex(1), 0);
    EXPECT_EQ(engine::randomIndex(6), 0);
    EXPECT_EQ(engine::randomIndex(1000), int(0xffffffffu % 1000u));
    // No draw for an empty range.
    EXPECT_EQ(engine::randomIndex(0), 0);
    EXPECT_EQ(engine::randomIndex(-4), 0);
    EXPECT_EQ(engine::random(), 42u);
}

} // namespace
