// SPDX-License-Identifier: Apache-2.0
// The skeleton runtime against a small two-bone fixture: loading and bounds, key sampling,
// track queues and delays, clearing, setup pose, time scale, trace and dump fields; a table of
// broken files; and every generated character of the game's assets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/StageTestSupport.h"
#include "engine/base/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using skeleton::SkeletonAnimation;
using zbtest::kFrame;

// Loads small skeleton files, plays their animations and checks the resulting bones, draw items,
// log lines and trace events. The fixture points the asset root at its own folder and routes the
// trace into a list, which tests clear before the calls they want to count. A skeleton made by
// hero() stays off the stage and is moved on by calling update() with seconds; one made by
// heroOnStage() advances with frames(n). The pose is then read through angleOf and yOf for bones
// and through drawItems for slots.
class SkeletonTest : public zbtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::FileUtils::getInstance().setAssetRoot(ZB_TEST_FIXTURES "/skeleton");
        // The event name arrives as a string_view and the fields as a reference, neither of which
        // owns its data, so both are copied into the list.
        engine::trace::setSink([this](std::string_view ev, const nlohmann::json& f) {
            events.push_back({{"ev", std::string(ev)}, {"f", f}});
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does. Removing it
        // first also keeps events of the base teardown out of the list.
        engine::trace::setSink({});
        StageTest::TearDown();
    }
    SkeletonAnimation* hero(float scale = 1) {
        return SkeletonAnimation::createWithFile("hero.json", "hero.atlas", scale);
    }
    /// A hero on the stage (so it updates itself each frame).
    SkeletonAnimation* heroOnStage() {
        auto* h = hero();
        h->setName("hero");
        scene->addChild(h);
        return h;
    }
    /// Rotation of a bone in node space, in degrees counter-clockwise.
    static float angleOf(SkeletonAnimation* s, const char* bone) {
        const engine::AffineTransform* m = s->getBoneWorldTransform(bone);
        // (a, b) is where the bone's x axis points, so atan2(b, a) gives its turn: a = 0, b = 1
        // yields 90. Uniform scale cancels out. The result lies between -180 and 180.
        return std::atan2(m->b, m->a) * 180.0f / 3.14159265f;
    }
    static float yOf(SkeletonAnimation* s, const char* bone) { return s->getBoneWorldTransform(bone)->ty; }
    /// The hand slot's draw item, or null when the hand is hidden.
    static const SkeletonAnimation::DrawItem* hand(const std::vector<SkeletonAnimation::DrawItem>& items) {
        // A hidden slot yields no item, so the hand is there just when two items are, with the
        // body drawn first. The pointer goes into the caller's vector: used on a temporary, it is
        // good only until the end of that expression.
        return items.size() == 2 ? &items[1] : nullptr;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "log") out.push_back(e["f"]["text"]);
        return out;
    }
    // In the order of arrival, each with its name under ev and its fields under f.
    std::vector<nlohmann::json> events;
};

// Left edges of the closed and the open hand on an atlas page 256 pixels wide. Comparing a draw
// item's u0 with them tells which picture the slot shows.
constexpr float kHandU = 100.0f / 256, kHandOpenU = 120.0f / 256;

// --- loading --------------------------------------------------------------------------------

TEST_F(SkeletonTest, LoadsSetupPoseBoundsAndRegions) {
    // Lengths and positions must grow with the scale, while texture coordinates, colour and alpha
    // stay the same.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        auto* s = hero(scale);
        ASSERT_TRUE(s->isLoaded());
        EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"Wave", "Jump"})); // file order
        // Body: 100 x 80 centred 40 above the root; hand: 20 x 20 centred at (10, 100).
        EXPECT_EQ(s->getContentSize(), engine::Size(100 * scale, 110 * scale));
        EXPECT_EQ(s->getSkeletonBounds().origin, engine::Vec2(-50 * scale, 0));
        EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0, 0));
        auto items = s->drawItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].imageFile, "hero.png");
        // Corner 0 is the lower left and corner 2 the upper right; corner 3, checked on the hand
        // below, is the upper left.
        EXPECT_EQ(items[0].corners[0], engine::Vec2(-50 * scale, 0));
        EXPECT_EQ(items[0].corners[2], engine::Vec2(50 * scale, 80 * scale));
        EXPECT_FLOAT_EQ(items[0].u1, 100.0f / 256);
        EXPECT_FLOAT_EQ(items[0].v1, 80.0f / 128);
        EXPECT_EQ(items[1].corners[3], engine::Vec2(0, 110 * scale));
        EXPECT_FLOAT_EQ(items[1].u0, kHandU);
        EXPECT_EQ(items[1].color, (engine::Color3B{255, 0, 0}));
        EXPECT_EQ(items[1].alpha, 128);
    }
}

TEST_F(SkeletonTest, SamplesLinearAndSteppedKeys) {
    // Wave: arm 0 -> 90 linearly over 0.5 s, then held at 90 (stepped) until 30 at 1 s; the hand
    // opens at 0.5 s. After its end a one-shot holds its last pose; a loop starts again.
    struct Case {
        // Seconds, handed over in a single update, so a large value also tests a jump past several
        // keys.
        float t;
        bool loop;
        // Worked from the keys: 0.49 s gives 0.49 / 0.5 * 90 = 88.2. At 0.99 s the angle is still
        // 90, because a stepped key does not move towards the next. Looped, 1.25 s wraps to 0.25 s
        // and gives 45.
        float angle;
        float handU;
    } cases[] = {
        {0.25f, false, 45, kHandU},     {0.49f, false, 88.2f, kHandU},  {0.5f, false, 90, kHandOpenU},
        {0.75f, false, 90, kHandOpenU}, {0.99f, false, 90, kHandOpenU}, {1.5f, false, 30, kHandOpenU},
        {5.0f, false, 30, kHandOpenU},  {1.25f, true, 45, kHandU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " loop=" << c.loop);
        // A new skeleton for each case, since update adds to the track's time and would carry the
        // last case over.
        auto* s = hero();
        ASSERT_NE(s->setAnimation(0, "Wave", c.loop), nullptr);
        s->update(c.t);
        EXPECT_NEAR(angleOf(s, "arm"), c.angle, 1e-3);
        auto items = s->drawItems();
        ASSERT_NE(hand(items), nullptr);
        EXPECT_FLOAT_EQ(hand(items)->u0, c.handU);
    }
    // Jump: root 0 -> 40 -> 0 linearly; the hand fades to alpha 0 and is hidden from 1.5 s.
    auto* s = hero();
    s->setAnimation(0, "Jump", false);
    s->update(0.5f);
    EXPECT_NEAR(yOf(s, "root"), 20, 1e-4);
    EXPECT_NEAR(yOf(s, "arm"), 120, 1e-4); // children follow their parent
    // This is above the 128 of the setup pose, so the animated alpha replaces the slot's own value
    // and does not multiply it.
    EXPECT_EQ(hand(s->drawItems())->alpha, 191);
    // Adds to the 0.5 s already played, so this is 1.5 s: the root is on its way down and passes
    // 20 again.
    s->update(1.0f);
    EXPECT_NEAR(yOf(s, "root"), 20, 1e-4);
    EXPECT_EQ(hand(s->drawItems()), nullptr);
}

// --- tracks ---------------------------------------------------------------------------------

TEST_F(SkeletonTest, QueuedEntryStartsAfterDurationOrDelay) {
    // Wave lasts 1 s. A queued entry starts when Wave has played max(1 s, delay).
    struct Case {
        // A looping Wave never ends by itself, yet it must give way to the queued entry: after one
        // full round without a delay, or in mid-round at 2.5 s.
        bool loop;
        float delay;
        // Expected hand-over in seconds after Wave was set. A delay of 0.4 s is shorter than Wave
        // and does not cut it off.
        float start;
    } cases[] = {
        {false, 0, 1.0f}, {false, 0.4f, 1.0f}, {false, 1.5f, 1.5f}, {true, 0, 1.0f}, {true, 2.5f, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop=" << c.loop << " delay=" << c.delay);
        auto* s = heroOnStage();
        s->setAnimation(0, "Wave", c.loop);
        skeleton::TrackEntry* queued = s->addAnimation(0, "Jump", false, c.delay);
        ASSERT_NE(queued, nullptr);
        EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
        // Stops three frames short of the hand-over, so a start of 1 s gives 57 frames. Rounding
        // is needed because the float division may land just under a whole number. The six frames
        // below end three past it.
        int before = static_cast<int>(std::lround(c.start / kFrame)) - 3;
        frames(before);
        EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
        frames(6);
        EXPECT_EQ(s->getCurrentAnimationName(), "Jump");
        // The entry that addAnimation returned is the very object that becomes current, not a
        // copy.
        EXPECT_EQ(s->getCurrent(), queued);
        // The time past the hand-over is carried into the new entry.
        EXPECT_NEAR(s->getCurrent()->getTrackTime(), 3 * kFrame, 1e-3);
        // Takes this skeleton off the stage so that the next case runs with its own one only.
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, QueueOnEmptyTrackWaitsForItsDelayAndSetDropsTheQueue) {
    auto* s = heroOnStage();
    s->addAnimation(0, "Wave", false, 0.5f);
    // On an empty track the entry is current at once, even though its delay has not passed; only
    // its effect on the pose waits.
    EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
    frames(27); // 0.45 s: still waiting, pose untouched
    EXPECT_NEAR(angleOf(s, "arm"), 0, 1e-4);
    frames(18); // 0.75 s: Wave has played 0.25 s
    // The arm turns 3 degrees a frame here, so the tolerance of 0.5 absorbs rounding but not a
    // start that is one frame off.
    EXPECT_NEAR(angleOf(s, "arm"), 45, 0.5);

    s->setAnimation(0, "Wave", false);
    s->addAnimation(0, "Jump", false);
    s->setAnimation(0, "Wave", false); // replaces the current entry and drops the queued one
    // Two seconds, while Wave lasts one: a queued Jump that had survived would be current by now.
    frames(120);
    EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
    // A finished one-shot stays on its track as the current entry and keeps holding its last pose.
    EXPECT_TRUE(s->getCurrent()->isComplete());
    EXPECT_NEAR(angleOf(s, "arm"), 30, 1e-4);
}

TEST_F(SkeletonTest, ClearSetupPoseAndTracksInOrder) {
    auto* s = heroOnStage();
    s->setAnimation(0, "Wave", false);
    s->setAnimation(1, "Jump", true); // a later track adds the root's move to the arm's wave
    frames(45);                       // 0.75 s
    EXPECT_NEAR(angleOf(s, "arm"), 90, 1e-3);
    // At 0.75 s the root is three quarters of the way to 40.
    EXPECT_NEAR(yOf(s, "root"), 30, 0.5);

    s->clearTrack(1);
    EXPECT_EQ(s->getCurrentAnimationName(1), "");
    EXPECT_EQ(s->getCurrentAnimationName(0), "Wave");
    float held = yOf(s, "root");
    frames(10);
    EXPECT_FLOAT_EQ(yOf(s, "root"), held); // a cleared track leaves its pose

    s->clearTracks();
    EXPECT_EQ(s->getCurrentAnimationName(0), "");
    // The tracks were cleared first; a running one would pose the bones again on the next frame.
    s->setBonesToSetupPose();
    EXPECT_NEAR(angleOf(s, "arm"), 0, 1e-5);
    EXPECT_FLOAT_EQ(yOf(s, "root"), 0);
    EXPECT_FLOAT_EQ(hand(s->drawItems())->u0, kHandOpenU); // slots untouched
    s->setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(hand(s->drawItems())->u0, kHandU);

    s->setAnimation(0, "Wave", false);
    frames(45);
    // Resets bones and slots together. Wave is still on the track, so the pose is read before
    // another frame is stepped.
    s->setToSetupPose();
    EXPECT_NEAR(angleOf(s, "arm"), 0, 1e-5);
    EXPECT_FLOAT_EQ(hand(s->drawItems())->u0, kHandU);
}

TEST_F(SkeletonTest, TimeScaleMultipliesFrameTime) {
    auto* s = heroOnStage();
    s->setTimeScale(0.5f);
    s->setAnimation(0, "Wave", false);
    frames(30); // 0.5 s of frames, 0.25 s of animation
    EXPECT_NEAR(s->getCurrent()->getTrackTime(), 0.25f, 1e-4);
    EXPECT_NEAR(angleOf(s, "arm"), 45, 1e-2);
    s->setTimeScale(2);
    frames(15);
    // The 0.25 s already played stay as they are and 15 frames at double speed add 0.5 s. A new
    // scale applies to later frames only.
    EXPECT_NEAR(s->getCurrent()->getTrackTime(), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(s->getTimeScale(), 2);
}

TEST_F(SkeletonTest, UnknownAnimationIsLoggedAndIgnored) {
    auto* s = heroOnStage();
    s->setAnimation(0, "Wave", true);
    // Drops what loading and the first call left, so that the log lines counted below come from
    // the two bad names.
    events.clear();
    EXPECT_EQ(s->setAnimation(0, "Nope", false), nullptr);
    EXPECT_EQ(s->addAnimation(0, "Nope", false, 0), nullptr);
    EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
    // One line for each of the two calls: a repeated mistake is logged again.
    EXPECT_EQ(logLines(), (std::vector<std::string>(2, "skeleton 'hero.json': no animation 'Nope'")));
    frames(30);
    EXPECT_EQ(s->getCurrentAnimationName(), "Wave");
}

TEST_F(SkeletonTest, TracesCallsAndDescribesTracks) {
    auto* s = heroOnStage();
    events.clear();
    s->setAnimation(0, "Wave", true);
    s->addAnimation(1, "Jump", false, 0.5f);
    s->setTimeScale(0.6f);
    s->setSlotsToSetupPose();
    s->clearTrack(0);
    std::vector<nlohmann::json> anim;
    for (auto& e : events)
        if (e["ev"] == "anim") anim.push_back(e["f"]);
    // An assert, because the indexing below needs all five entries.
    ASSERT_EQ(anim.size(), 5u);
    EXPECT_EQ(anim[0], (nlohmann::json{
                           {"node", "hero"}, {"op", "set"}, {"track", 0}, {"name", "Wave"}, {"loop", true}}));
    EXPECT_EQ(anim[1]["op"], "add");
    EXPECT_EQ(anim[1]["track"], 1);
    // Compared as float because 0.5 and 0.6 travel through JSON as double, and 0.6f is not the
    // same number as the double 0.6.
    EXPECT_FLOAT_EQ(anim[1]["delay"].get<float>(), 0.5f);
    EXPECT_EQ(anim[2]["op"], "timeScale");
    EXPECT_FLOAT_EQ(anim[2]["value"].get<float>(), 0.6f);
    EXPECT_EQ(anim[3], (nlohmann::json{{"node", "hero"}, {"op", "setup"}, {"value", "slots"}}));
    EXPECT_EQ(anim[4], (nlohmann::json{{"node", "hero"}, {"op", "clear"}, {"track", 0}}));

    nlohmann::json d;
    s->describe(d);
    // A cleared track below a used one keeps its place as an empty name, so the position in the
    // array is still the track number.
    EXPECT_EQ(d["animations"], (nlohmann::json{"", "Jump"}));
    EXPECT_FLOAT_EQ(d["timeScale"].get<float>(), 0.6f);
    EXPECT_STREQ(s->getDescriptionType(), "Skeleton");
}

// --- broken files ---------------------------------------------------------------------------

TEST_F(SkeletonTest, BrokenFilesGiveAnEmptyNodeAndALogLine) {
    // A valid atlas with the single region a, used where the fault lies in the skeleton file.
    const std::string atlas = R"({"image": "p.png", "width": 64, "height": 64,
                                  "regions": {"a": {"x": 0, "y": 0, "width": 10, "height": 10}}})";
    // Members without the enclosing braces, to be spliced into a larger object. It is valid and
    // serves both a broken case and the mended file at the end.
    const std::string slot = R"("slots": [{"name": "s", "bone": "root", "attachment": "a"}],
                                "skins": {"default": {"s": {"a": {"width": 10, "height": 10}}}})";
    struct Case {
        const char* what;
        // The last string is a part of the expected log line, not the whole, so it can name just
        // the path or the message that matters.
        std::string json, atlas, log;
    } cases[] = {
        {"truncated", R"({"bones": [{"name": "root"})", atlas, "skeleton 'k.json': not valid JSON at byte"},
        {"not an object", "[1, 2]", atlas, "skeleton 'k.json': top level: expected an object"},
        {"no bones", "{}", atlas, "bones: missing"},
        {"wrong type", R"({"bones": [{"name": "root", "x": "ten"}]})", atlas,
         "bones[0].x: expected a number"},
        {"huge number", R"({"bones": [{"name": "root", "y": 1e300}]})", atlas,
         "bones[0].y: number out of range"},
        {"overflowing number", R"({"bones": [{"name": "root", "y": 1e999}]})", atlas, "not valid JSON: "},
        {"unknown parent", R"({"bones": [{"name": "root", "parent": "ghost"}]})", atlas, "no bone 'ghost'"},
        {"cycle", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", atlas,
         "bones[0].parent: no bone 'b' listed before it"},
        {"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})", atlas, "a second bone"},
        {"slot on unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})",
         atlas, "slots[0].bone"},
        {"bad colour",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "fff"}]})", atlas,
         "slots[0].color"},
        {"missing region",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"zz": {}}}}})",
         atlas, "no atlas region 'zz'"},
        {"negative size",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"a": {"width": -4}}}}})",
         atlas, "negative size"},
        {"setup attachment not in skin",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "q"}]})",
         atlas, "no attachment 'q'"},
        {"keys out of order",
         R"({"bones": [{"name": "root"}], "animations": {"A": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         atlas, "animations.A.bones.root.rotate[1].time: keys out of time order"},
        {"unknown curve",
         R"({"bones": [{"name": "root"}], "animations": {"A": {"bones": {"root": {"rotate": [{"time": 0, "curve": "bezier"}]}}}}})",
         atlas, "curve"},
        {"timeline on unknown slot",
         R"({"bones": [{"name": "root"}], "animations": {"A": {"slots": {"q": {}}}}})", atlas, "no slot 'q'"},
        {"attachment key to unknown",
         std::string(R"({"bones": [{"name": "root"}], )") + slot +
             R"(, "animations": {"A": {"slots": {"s": {"attachment": [{"time": 0, "name": "b"}]}}}}})",
         atlas, "no attachment 'b' in this slot"},
        {"atlas truncated", R"({"bones": [{"name": "root"}]})", R"({"image": "p.png", "wid)",
         "atlas 'k.atlas': not valid JSON at byte"},
        {"region outside page", R"({"bones": [{"name": "root"}]})",
         R"({"image": "p.png", "width": 64, "height": 64, "regions": {"a": {"x": 60, "y": 0, "width": 10, "height": 10}}})",
         "atlas 'k.atlas': regions.a: region outside its page"},
        {"page size zero", R"({"bones": [{"name": "root"}]})",
         R"({"image": "p.png", "width": 0, "height": 64, "regions": {}})", "page size"},
        {"page outside assets", R"({"bones": [{"name": "root"}]})",
         R"({"image": "../secret.png", "width": 64, "height": 64, "regions": {}})", "not a plain name"},
        {"absolute page", R"({"bones": [{"name": "root"}]})",
         R"({"image": "/etc/passwd", "width": 64, "height": 64, "regions": {}})", "not a plain name"},
    };
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side from writing over each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("zb_skel_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::getInstance().setAssetRoot(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(dir / "k.json") << c.json;
        std::ofstream(dir / "k.atlas") << c.atlas;
        events.clear();
        // A failed load still returns a node, empty but usable, so callers get no null to check
        // here.
        auto* s = SkeletonAnimation::createWithFile("k.json", "k.atlas", 1);
        EXPECT_FALSE(s->isLoaded());
        EXPECT_EQ(s->getContentSize(), engine::Size());
        EXPECT_TRUE(s->drawItems().empty());
        auto lines = logLines();
        // Exactly one line: the load stops at the first fault instead of reporting those that
        // follow from it.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
        // An empty node takes every call without harm.
        scene->addChild(s);
        EXPECT_EQ(s->setAnimation(0, "Idle", true), nullptr);
        s->setToSetupPose();
        frames(2);
        s->removeFromParent();
    }
    // The same files are fine once mended (the table's faults are the only faults).
    std::ofstream(dir / "k.json") << std::string(R"({"bones": [{"name": "root"}], )") + slot + "}";
    // Has to be written again, since the last case left a bad atlas behind.
    std::ofstream(dir / "k.atlas") << atlas;
    EXPECT_TRUE(SkeletonAnimation::createWithFile("k.json", "k.atlas")->isLoaded());
    // A missing file is reported by name.
    events.clear();
    EXPECT_FALSE(SkeletonAnimation::createWithFile("absent.json", "k.atlas")->isLoaded());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("absent.json"), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(SkeletonTest, EveryTruncationOfTheFixtureIsRejectedWithALogLine) {
    auto read = [](const char* name) {
        std::ifstream in(std::string(ZB_TEST_FIXTURES "/skeleton/") + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string json = read("hero.json"), atlas = read("hero.atlas");
    // The uncut pair must parse, or the rejections below would prove nothing about the cuts.
    ASSERT_NE(skeleton::SkeletonData::parse(json, "hero.json", atlas, "hero.atlas", 1), nullptr);
    // Every cut before the closing brace (what follows it is only white space).
    const size_t whole = json.rfind('}') + 1;
    size_t rejected = 0;
    // Starts with the empty text and ends with the one that lacks just the closing brace.
    for (size_t n = 0; n < whole; ++n) {
        events.clear();
        // Counted rather than asserted, so the total is compared once after the loop.
        if (!skeleton::SkeletonData::parse(json.substr(0, n), "hero.json", atlas, "hero.atlas", 1))
            ++rejected;
        ASSERT_EQ(logLines().size(), 1u) << "cut at " << n;
    }
    EXPECT_EQ(rejected, whole);
    // Here the skeleton text is whole, so a null result comes from the atlas alone.
    for (size_t n = 0; n < atlas.rfind('}'); ++n)
        EXPECT_EQ(skeleton::SkeletonData::parse(json, "hero.json", atlas.substr(0, n), "hero.atlas", 1),
                  nullptr);
}

// --- the game's characters ------------------------------------------------------------------

TEST_F(SkeletonTest, EveryGeneratedCharacterLoads) {
    namespace fs = std::filesystem;
    // The presence of this one file stands for a finished asset build; without it the test is
    // skipped, not failed.
    if (!fs::exists(ZB_BUILT_ASSETS "/Box.json")) GTEST_SKIP() << "assets not built";
    engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
    int count = 0;
    for (const auto& f : fs::directory_iterator(ZB_BUILT_ASSETS)) {
        // The atlas files select the characters, and each is loaded with the JSON file of the same
        // base name.
        if (f.path().extension() != ".atlas") continue;
        std::string base = f.path().stem().string();
        SCOPED_TRACE(base);
        auto* s = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas");
        ASSERT_TRUE(s->isLoaded());
        EXPECT_GT(s->getContentSize().width, 0);
        EXPECT_FALSE(s->getAnimationNames().empty());
        for (const std::string& name : s->getAnimationNames())
            EXPECT_NE(s->setAnimation(0, name, true), nullptr);
        ++count;
    }
    // Guards against a folder with few or no atlas files, for which the loop would pass without
    // testing much.
    EXPECT_GE(count, 8);
    // Covers loading and the setAnimation calls of all characters, since the list is not cleared
    // in between.
    EXPECT_TRUE(logLines().empty());
}

} // namespace
