// SPDX-License-Identifier: Apache-2.0
// Every node a screen keeps in a member carries the member's name (the simulator's tapnode and
// the tests find nodes by it): each screen is built with the members it names recorded, played for
// a second, dumped, and every recorded member's node checked.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "game/app/NodeNames.h"
#include "game/app/ScreenRegistry.h"
#include "platform/headless/Simulator.h"

namespace {

void collectNames(const nlohmann::json& node, std::multiset<std::string>& out) {
    if (node.contains("name")) out.insert(node["name"].get<std::string>());
    if (node.contains("children"))
        for (const nlohmann::json& child : node["children"])
            collectNames(child, out);
}

TEST(NodeNames, EveryMemberOfEveryScreenCarriesItsNameInTheDump) {
    for (const std::string& screen : game::gameScreenNames()) {
        SCOPED_TRACE(screen);
        headless::Options o;
        o.assets = ZB_BUILT_ASSETS;
        o.start = screen;
        headless::Simulator sim(o);
        ASSERT_TRUE(sim.startup(nullptr));
        // A screen of its own built while its members are recorded; the one --start made goes.
        game::MemberNameRecord record;
        ASSERT_TRUE(sim.start(screen));
        // A second: the members the screen's first timers make are there; the splash stays.
        sim.frames(60);
        std::multiset<std::string> dumped;
        collectNames(sim.dump(), dumped);
        size_t held = 0;
        for (const game::NamedMember& m : record.members()) {
            engine::Node* node = m.node();
            if (!node) continue;
            ++held;
            EXPECT_EQ(node->getName(), m.name);
            EXPECT_TRUE(dumped.count(m.name)) << m.name << " is not in the dump";
            // A part that several nodes repeat (each hint's "hand") is found by its path instead.
            if (dumped.count(m.name) == 1) {
                EXPECT_EQ(sim.findNode(m.name), node) << m.name << " finds another node";
            }
        }
        EXPECT_GT(held, 0u) << "the screen names no member";
    }
}

} // namespace
