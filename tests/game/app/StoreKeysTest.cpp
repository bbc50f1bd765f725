// SPDX-License-Identifier: Apache-2.0
// The store's list of the game's keys holds every key the game writes: a flush that must shrink
// a foreign file drops only keys outside it, so a key missing from it would be lost there.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/FileSystem.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/StoreKeys.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Simulator.h"

namespace {

TEST(StoreKeys, EveryKeyTheGameWritesIsTheGames) {
    headless::Options options;
    options.seed = 3;
    options.assets = ZB_BUILT_ASSETS;
    headless::Simulator sim(options);
    ASSERT_TRUE(sim.startup(nullptr));
    headless::Monkey monkey(sim, 3);
    ASSERT_TRUE(monkey.run(4000).ok);

    // The device's file and the current child's.
    std::map<std::string, engine::UserDefault::Value> values;
    for (engine::UserDefault* store : {&engine::UserDefault::getInstance(), &game::childStore()}) {
        store->flush();
        engine::FileRead read = engine::fileSystem().read(store->filePath(), engine::UserDefault::kFileLimit);
        std::map<std::string, engine::UserDefault::Value> file;
        ASSERT_TRUE(engine::UserDefault::parse(read.bytes, store->filePath(), file));
        values.insert(file.begin(), file.end());
    }
    EXPECT_GE(values.size(), 10u) << "the run stored the progress, the record and settings";
    for (const auto& [key, value] : values)
        EXPECT_TRUE(game::isGameStoreKey(key)) << key;
    EXPECT_FALSE(game::isGameStoreKey("x"));
    EXPECT_FALSE(game::isGameStoreKey("LearnPhase4_Rounds"));
}

} // namespace
