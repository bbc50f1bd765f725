// SPDX-License-Identifier: Apache-2.0
// Every reader of outside files run on a phone's stack (1 MiB) with its worst inputs: the
// deepest nesting it accepts and nesting far beyond it, a megabyte deep. Each must give its
// answer (a value, or none with a log line) and never run out of stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ServiceTestSupport.h"
#include "engine/StageTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/store/Plist.h"
#include "engine/store/UserDefault.h"
#include "particles/ParticleSystem.h"
#include "skeleton/SkeletonData.h"
#include "support/SmallStack.h"

namespace fs = std::filesystem;
using engine::UserDefault;
using zbtest::onSmallStack;

namespace {

// `open` `depth` times, then `middle`, then `close` as many times.
std::string nested(const std::string& open, const std::string& middle, const std::string& close,
                   size_t depth) {
    std::string s;
    s.reserve((open.size() + close.size()) * depth + middle.size());
    for (size_t i = 0; i < depth; ++i)
        s += open;
    s += middle;
    for (size_t i = 0; i < depth; ++i)
        s += close;
    return s;
}

// About a megabyte of nesting: far deeper than any stack holds frames for.
constexpr size_t kDeep = 500000;

class ReadersOnASmallStack : public zbtest::StageTest {
protected:
    zbtest::TempDir m_dir;
    zbtest::TraceRecorder m_trace;
};

TEST_F(ReadersOnASmallStack, TheStoreRefusesNestingAndReadsAFullFlatFile) {
    struct Case {
        const char* label;
        std::string text;
        bool good;
    };
    std::string flat = "{";
    for (int i = 0; flat.size() < UserDefault::kFileLimit - 32; ++i)
        flat += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    flat += "\"last\":true}";
    const Case cases[] = {
        {"arrays in the object", "{\"zz\": " + nested("[", "", "]", kDeep) + "}", false},
        {"objects in the object", "{\"a\": 1, \"zz\": " + nested("{\"a\":", "1", "}", kDeep / 4) + "}",
         false},
        {"arrays at the top, never closed", std::string(UserDefault::kFileLimit, '['), false},
        {"objects at the top", nested("{\"a\":", "1", "}", kDeep / 4), false},
        {"a full flat store", flat, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_LE(c.text.size(), UserDefault::kFileLimit);
        m_trace.clear();
        // The file format alone, then the store loading it from its folder (set aside when bad).
        bool parsed = !c.good;
        onSmallStack([&] {
            std::map<std::string, UserDefault::Value> values;
            parsed = UserDefault::parse(c.text, "deep.json", values);
        });
        EXPECT_EQ(parsed, c.good);
        zbtest::TempDir dir;
        engine::FileUtils::getInstance().setWritablePath(dir.path().string());
        zbtest::writeFile(dir.file("UserDefault.json"), c.text);
        int last = -1;
        onSmallStack([&] {
            UserDefault::reset();
            last = UserDefault::getInstance().getBoolForKey("last") ? 1 : 0;
        });
        EXPECT_EQ(last, c.good ? 1 : 0);
        EXPECT_EQ(fs::exists(dir.file("UserDefault.json")), c.good);
        // Every log line stays short: a bad value is named, never written out.
        for (const std::string& line : m_trace.logs())
            EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        UserDefault::reset();
    }
}

TEST_F(ReadersOnASmallStack, PropertyListsAndParticleFilesGiveNoneForDeepNesting) {
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    struct Case {
        const char* label;
        std::string xml;
        bool good;
    };
    const Case cases[] = {
        {"arrays at the deepest accepted",
         head + nested("<array>", "<integer>1</integer>", "</array>", 256) + "</plist>", true},
        {"dictionaries at the deepest accepted",
         head + nested("<dict><key>a</key>", "<true/>", "</dict>", 256) + "</plist>", true},
        {"arrays a megabyte deep", head + nested("<array>", "", "</array>", kDeep / 8) + "</plist>", false},
        {"dictionaries never closed", head + nested("<dict><key>a</key>", "", "", kDeep / 10), false},
    };
    engine::FileUtils::getInstance().setAssetRoot(m_dir.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool none = c.good, loaded = true;
        zbtest::writeFile(m_dir.file("deep.plist"), c.xml);
        onSmallStack([&] {
            none = engine::plist::parse(c.xml, "deep.plist").isNone();
            engine::RefPtr<particles::ParticleSystem> system(particles::ParticleSystem::create("deep.plist"));
            loaded = system->isLoaded();
        });
        EXPECT_EQ(none, !c.good);
        EXPECT_FALSE(loaded); // no emitter keys in any of them
    }
}

TEST_F(ReadersOnASmallStack, SkeletonsAndAtlasesGiveNoneForDeepNesting) {
    for (const std::string& deep :
         {nested("[", "", "]", kDeep), nested("{\"a\":", "1", "}", kDeep / 4), std::string(kDeep, '[')}) {
        bool asSkeleton = true, asAtlas = true;
        onSmallStack([&] {
            asSkeleton = skeleton::SkeletonData::parse(deep, "deep.json", "{}", "deep.atlas", 1) != nullptr;
            asAtlas = skeleton::SkeletonData::parse("{}", "deep.json", deep, "deep.atlas", 1) != nullptr;
        });
        EXPECT_FALSE(asSkeleton);
        EXPECT_FALSE(asAtlas);
    }
}

// The game's own largest files, the best-formed worst case.
TEST_F(ReadersOnASmallStack, TheGamesDataFilesLoad) {
    if (!fs::exists(ZB_BUILT_ASSETS "/Box.json")) GTEST_SKIP() << "assets not built";
    engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
    int skeletons = 0, lists = 0;
    onSmallStack([&] {
        for (const auto& f : fs::directory_iterator(ZB_BUILT_ASSETS)) {
            const std::string base = f.path().stem().string();
            if (f.path().extension() == ".atlas")
                skeletons += skeleton::SkeletonData::load(base + ".json", base + ".atlas", 1) != nullptr;
            if (f.path().extension() == ".plist")
                lists += !engine::plist::load(f.path().filename().string()).isNone();
        }
    });
    EXPECT_GE(skeletons, 8);
    EXPECT_GE(lists, 5);
    EXPECT_TRUE(m_trace.logs().empty()) << testing::PrintToString(m_trace.logs());
}

} // namespace
