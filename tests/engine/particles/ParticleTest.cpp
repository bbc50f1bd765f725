// SPDX-License-Identifier: Apache-2.0
// Particle systems from fixture files: emission by rate and duration, removal when finished,
// where particles go when the emitter or its parent moves, end-size override, radial motion,
// broken files, the engine's random sequence left alone, and the game's own effect files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/StageTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "particles/ParticleSystem.h"

namespace {

using particles::ParticleSystem;
using PositionType = ParticleSystem::PositionType;

// Loads particle systems from plist files, steps them frame by frame and checks what they emit,
// where the particles are and what is logged. The fixture points the asset root at the test files
// and installs a trace sink, so that traced events land in one list which the tests clear and
// read. Systems come in through one helper that creates, positions and then attaches them; from
// there the parent's reference keeps them alive. Expected counts and positions follow from 60
// frames to a second, so they change with the frame length or the numbers in the fixture files.
class ParticleTest : public zbtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::FileUtils::getInstance().setAssetRoot(ZB_TEST_FIXTURES "/particles");
        engine::trace::setSink([this](std::string_view ev, const nlohmann::json& f) {
            events.push_back({{"ev", std::string(ev)}, {"f", f}});
        });
    }
    // The sink holds a raw pointer to this fixture, so it is emptied before the stage comes down;
    // otherwise anything traced during or after the teardown would write into a list that is about
    // to be destroyed.
    void TearDown() override {
        engine::trace::setSink({});
        StageTest::TearDown();
    }
    /// A system of `file` at (x, y) in `parent` (the scene when null).
    ParticleSystem* place(const char* file, float x = 0, float y = 0, engine::Node* parent = nullptr) {
        auto* ps = ParticleSystem::create(file);
        // The position has to be set before the system joins its parent, because joining traces
        // the place where the system stands.
        ps->setPosition(x, y);
        (parent ? parent : scene)->addChild(ps);
        // The caller gets a borrowed pointer: once the system leaves its parent it may be gone,
        // unless the test also holds a RefPtr to it.
        return ps;
    }
    // Picks the texts of the "log" events out of everything recorded since the last clear, so a
    // test that counts lines must clear the list first.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "log") out.push_back(e["f"]["text"]);
        return out;
    }
    // Events in the order they were traced, each as an object with the event's name under "ev" and
    // its fields under "f".
    std::vector<nlohmann::json> events;
};

// burst.plist: 20 a second for 0.5 s, each living 1 s, rising at 60 units a second, size 20 -> 40.

TEST_F(ParticleTest, EmitsAtItsRateUntilItsDurationEnds) {
    auto* ps = place("burst.plist");
    EXPECT_TRUE(ps->isLoaded());
    EXPECT_EQ(ps->getTextureFile(), "spark.png");
    EXPECT_TRUE(ps->isAdditive());
    EXPECT_TRUE(ps->isActive());
    frames(15);
    // At 20 a second one particle is due every third frame, so 15 frames give 5 and 30 frames give
    // 10.
    EXPECT_EQ(ps->getParticleCount(), 5u);
    frames(15);
    EXPECT_EQ(ps->getParticleCount(), 10u);
    EXPECT_FALSE(ps->isActive());
    frames(30); // 1 s: none emitted since, none old enough to go
    EXPECT_EQ(ps->getParticleCount(), 10u);
    // This makes 100 frames, about 1.67 s. The last particle was emitted at 0.5 s and lives until
    // 1.5 s, so none can be left.
    frames(40); // every particle's life is over; the system stays (no auto-removal)
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene);

    ps->resetSystem(); // starts again from the beginning
    EXPECT_TRUE(ps->isActive());
    frames(15);
    EXPECT_EQ(ps->getParticleCount(), 5u);
    // Stopping ends the emission but leaves the living particles alone: the oldest is under half a
    // second old after the next 15 frames, so the count stays at 5 instead of rising to 10.
    ps->stopSystem();
    frames(15);
    EXPECT_EQ(ps->getParticleCount(), 5u);
}

TEST_F(ParticleTest, AFinishedSystemRemovesItselfOnlyWhenAsked) {
    // pop.plist asks for removal in its file; burst.plist does not.
    struct Case {
        const char* file;
        // Values 0 and 1 call the setter and so override the file in either direction.
        int setFlag; // -1: as the file says
        bool removed;
    } cases[] = {{"pop.plist", -1, true},
                 {"pop.plist", 0, false},
                 {"burst.plist", -1, false},
                 {"burst.plist", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " flag " << c.setFlag);
        // The extra reference keeps the system alive after it has removed itself, so that its
        // count and parent can still be read below.
        engine::RefPtr<ParticleSystem> ps(place(c.file));
        if (c.setFlag >= 0) ps->setAutoRemoveOnFinish(c.setFlag == 1);
        frames(6);
        EXPECT_GT(ps->getParticleCount(), 0u);
        // Two more seconds are enough for both files to stop emitting and for their last particles
        // to die, which is the point at which a system may remove itself.
        frames(120);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        EXPECT_EQ(ps->getParent() == nullptr, c.removed);
        // A system that stayed is taken out by hand so that it does not run on beside the next
        // case.
        if (ps->getParent()) ps->removeFromParent();
    }
}

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
    // Particles emitted at x = 100 rise straight up; then the emitter or its parent moves right.
    struct Case {
        // Free particles stay where they were emitted in the world, so x remains 100 whichever
        // node moves. Relative ones follow the parent but not the emitter: 100 + 200 = 300 when
        // the parent moves, 100 otherwise. Grouped ones follow both, and since each move is 200 to
        // the right they end at 300 either way.
        PositionType type;
        bool moveParent;
        float worldX;
    } cases[] = {
        {PositionType::Free, false, 100},     {PositionType::Free, true, 100},
        {PositionType::Relative, false, 100}, {PositionType::Relative, true, 300},
        {PositionType::Grouped, false, 300},  {PositionType::Grouped, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << " moveParent " << c.moveParent);
        engine::Node* parent = addNode();
        auto* ps = place("burst.plist", 100, 50, parent);
        ps->setPositionType(c.type);
        frames(6);
        // Particles are due on frames 3 and 6. The assertion stops the test here if there are
        // none, since the first draw item is read below.
        ASSERT_EQ(ps->getParticleCount(), 2u);
        if (c.moveParent)
            parent->setPosition(200, 0);
        else
            ps->setPosition(300, 50);
        // Draw items are in the system's own node space, so they are converted before being
        // compared with world positions. The first item is the oldest particle.
        auto items = ps->drawItems();
        engine::Vec2 w = ps->convertToWorldSpace(items[0].pos);
        EXPECT_NEAR(w.x, c.worldX, 1e-3);
        // Three steps at 60 units a second lift it by 3 units, from 50 to 53; the vertical
        // position is the same for all six cases because neither move changes y.
        EXPECT_NEAR(w.y, 50 + 60 * 3 * zbtest::kFrame, 1e-3); // emitted on frame 3, stepped on 4, 5 and 6
        parent->removeFromParent();
    }
}

TEST_F(ParticleTest, EndSizeOverrideAndNodeScale) {
    // The first particle is emitted at 0.05 s; at 0.5 s it is 0.45 s into its 1 s life.
    struct Case {
        // The size runs in a straight line from start to end: 20 + (40 - 20) * 0.45 = 29, and 20 +
        // (10 - 20) * 0.45 = 15.5. With kSameAsStart it stays at 20.
        float endSize;
        float size;
    } cases[] = {{40, 29}, {10, 15.5f}, {particles::kSameAsStart, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endSize);
        auto* ps = place("burst.plist", 0, 0);
        // The first case leaves the setter alone, so it checks the end size that comes from the
        // file.
        if (c.endSize != 40) ps->setEndSize(c.endSize);
        EXPECT_FLOAT_EQ(ps->getEndSize(), c.endSize);
        // Restarting after the override shows that a reset keeps the new end size and does not go
        // back to the file's.
        ps->resetSystem();
        frames(30);
        EXPECT_NEAR(ps->drawItems()[0].size, c.size, 0.01);
        ps->removeFromParent();
    }
    // The node's scale scales the effect: particles keep node units, the world sees them scaled.
    auto* ps = place("burst.plist", 100, 100);
    ps->setScale(2, 3);
    ps->setPositionType(PositionType::Grouped);
    frames(6);
    engine::Vec2 w = ps->convertToWorldSpace(ps->drawItems()[0].pos);
    // The oldest particle has risen 3 units in node space, which the vertical scale of 3 turns
    // into 9 in the world, so y is 109.
    EXPECT_NEAR(w.y, 100 + 3 * 60 * 3 * zbtest::kFrame, 1e-3);
}

TEST_F(ParticleTest, RadialEmitterCirclesItsSource) {
    // ring.plist: from radius 50 at angle 0 in towards radius 10 over 1 s, turning 90 degrees a second.
    auto* ps = place("ring.plist");
    // These three frames only bring the first particle into being; the next 30 carry it through
    // exactly half of its 1 s life, so each value below is the midpoint of its range.
    frames(3); // the first particle is born
    frames(30);
    auto item = ps->drawItems()[0];
    // Halfway from radius 50 to radius 10 is 30, and half a second at 90 degrees a second is 45
    // degrees.
    EXPECT_NEAR(item.pos.length(), 30, 0.01);
    EXPECT_NEAR(std::atan2(item.pos.y, item.pos.x) * 180 / 3.14159265f, 45, 0.01);
    EXPECT_NEAR(item.rotation, 45, 0.01); // rotation 0 -> 90 over the life
    EXPECT_NEAR(item.a, 0.5f, 1e-3);      // alpha 1 -> 0
    EXPECT_TRUE(ps->isActive());          // duration -1: for ever
}

TEST_F(ParticleTest, EmittingLeavesTheEngineRandomSequenceAlone) {
    // Eight numbers in a row act as a fingerprint of where the engine's generator stands.
    auto draw = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(engine::random());
        return v;
    };
    engine::seedRandom(7);
    auto plain = draw();
    // The same seed is set again, and this time two systems emit before the draw. If either took a
    // number from the engine's generator, the eight values would be shifted and differ from the
    // plain run.
    engine::seedRandom(7);
    place("pop.plist", 10, 10);
    place("ring.plist", 10, 10);
    frames(20);
    EXPECT_EQ(draw(), plain);

    // And a system's own sequence repeats once the seeds restart.
    auto positions = [this] {
        // The seeds restart right before the system is created, so both calls give it the same
        // sequence and the x positions must match exactly, without a tolerance.
        ParticleSystem::resetSeeds();
        auto* ps = place("pop.plist");
        frames(5);
        std::vector<float> xs;
        for (auto& it : ps->drawItems())
            xs.push_back(it.pos.x);
        ps->removeFromParent();
        return xs;
    };
    auto first = positions();
    // Two empty lists would also compare equal, so the repeat check means something only if
    // particles were emitted.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(positions(), first);
}

TEST_F(ParticleTest, TracesEntryAndDescribesItself) {
    engine::Node* parent = addNode();
    parent->setPosition(10, 20);
    // Drops whatever the setup traced, so that the next event can only come from placing the
    // system.
    events.clear();
    auto* ps = place("burst.plist", 5, 6, parent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "particles");
    // The traced position is in world space: (10, 20) of the parent plus (5, 6) of the system
    // gives (15, 26).
    EXPECT_EQ(events[0]["f"], (nlohmann::json{{"file", "burst.plist"}, {"x", 15.0}, {"y", 26.0}}));
    frames(6);
    nlohmann::json d;
    ps->describe(d);
    EXPECT_EQ(d["file"], "burst.plist");
    EXPECT_EQ(d["count"], 2);
    EXPECT_STREQ(ps->getDescriptionType(), "Particles");
}

TEST_F(ParticleTest, BrokenFilesGiveAnEmptySystemAndALogLine) {
    auto doc = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
    };
    // Supplies a valid lifespan of 1 s, so that a case fails because of the keys it adds and not
    // because this one is absent.
    auto dict = [&](const std::string& keys) {
        return doc("<dict><key>particleLifespan</key><real>1</real>" + keys + "</dict>");
    };
    // A valid particle count, added to cases that test some other key.
    const std::string max = "<key>maxParticles</key><integer>10</integer>";
    struct Case {
        const char* what;
        // The log text is only a part of the expected line. Where a limit covers a value and its
        // variance, the variance counts by its magnitude: a life of 1 with variance -9.5 may reach
        // 10.5, and a start size of 50 with variance -15 may reach 65. Without a rate key the rate
        // is derived, so 500 particles over 0.1 s make 5000 a second.
        std::string text, log;
    } cases[] = {
        {"not XML", "hello", "Plist: cannot read 'k.plist'"},
        {"truncated", doc("<dict><key>maxParticles</key><integ"), "Plist: cannot read 'k.plist'"},
        {"top level array", doc("<array/>"), "particles 'k.plist': the top level is not a dictionary"},
        {"missing key", doc("<dict>" + max + "</dict>"), "missing key 'particleLifespan'"},
        {"wrong type", dict("<key>maxParticles</key><string>many</string>"),
         "key 'maxParticles' is not a finite number"},
        {"dictionary for a number", dict(max + "<key>speed</key><dict/>"),
         "key 'speed' is not a finite number"},
        {"huge count", dict("<key>maxParticles</key><integer>1000000000</integer>"),
         "key 'maxParticles' is out of range"},
        {"huge number", dict(max + "<key>speed</key><real>1e300</real>"), "key 'speed' is out of range"},
        {"the limits of old: 10000 particles, a million a second, each for a million seconds",
         doc("<dict><key>maxParticles</key><integer>10000</integer><key>emissionRate</key><real>1e6</real>"
             "<key>particleLifespan</key><real>1e6</real></dict>"),
         "key 'maxParticles' is out of range"},
        {"rate", dict(max + "<key>emissionRate</key><real>1001</real>"),
         "key 'emissionRate' is out of range"},
        {"rate without a rate key",
         doc("<dict><key>maxParticles</key><integer>500</integer><key>particleLifespan</key><real>0.1</real>"
             "</dict>"),
         "the emission rate without 'emissionRate', maxParticles / particleLifespan, is 5000 a second"},
        {"life", doc("<dict>" + max + "<key>particleLifespan</key><real>11</real></dict>"),
         "key 'particleLifespan' is out of range"},
        {"life with its variance", dict(max + "<key>particleLifespanVariance</key><real>-9.5</real>"),
         "a particle's life may reach 10.5, more than 10"},
        {"start size",
         dict(max + "<key>startParticleSize</key><real>50</real>"
                    "<key>startParticleSizeVariance</key><real>-15</real>"),
         "a particle's start size may reach 65, more than 64"},
        {"end size", dict(max + "<key>finishParticleSize</key><real>300</real>"),
         "a particle's end size may reach 300, more than 64"},
        {"overflowing number", dict(max + "<key>speed</key><real>1e999</real>"),
         "a <real> that is not a number"},
        {"negative size", dict(max + "<key>startParticleSize</key><real>-3</real>"), "startParticleSize"},
        {"negative end size", dict(max + "<key>finishParticleSize</key><real>-2</real>"),
         "finishParticleSize"},
        {"unknown emitter type", dict(max + "<key>emitterType</key><integer>2</integer>"), "emitterType"},
        {"texture outside assets", dict(max + "<key>textureFileName</key><string>../x.png</string>"),
         "not a plain name"},
        {"texture of wrong type", dict(max + "<key>textureFileName</key><integer>3</integer>"),
         "textureFileName"},
    };
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("zb_particles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::getInstance().setAssetRoot(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded. It replaces the previous case's text under the same name.
        std::ofstream(dir / "k.plist") << c.text;
        events.clear();
        auto* ps = place("k.plist");
        EXPECT_FALSE(ps->isLoaded());
        EXPECT_FALSE(ps->isActive());
        // A restart must not bring a system to life that failed to load.
        ps->resetSystem();
        frames(10);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        auto lines = logLines();
        // One line per broken file: neither the reset nor the ten frames may log the problem
        // again.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
        ps->removeFromParent();
    }
    // The same file name now holds valid text, which shows that an earlier failure under this name
    // is not remembered. The rate is derived here as 10 particles over 1 s.
    std::ofstream(dir / "k.plist") << dict(max);
    EXPECT_TRUE(ParticleSystem::create("k.plist")->isLoaded()); // the mended file is fine
    events.clear();
    EXPECT_FALSE(ParticleSystem::create("absent.plist")->isLoaded());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("absent.plist"), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(ParticleTest, SystemsThatPileUpShareOneBoundOnParticlesAlive) {
    // Files at every limit but their count: 200 particles, 1000 a second, each living 10 s,
    // for ever. Small ones meet the bound on particles alive; 64 units across, each counts
    // 4096 square units and they meet the bound on the area first (125 of them).
    struct Case {
        const char* name;
        int size;
        // The number of particles at which emission has to stop across all systems together: the
        // count limit for the small ones, the area limit divided by 64 * 64 for the large ones.
        size_t bound;
    } cases[] = {{"2 across", 2, ParticleSystem::kMaxParticlesAlive},
                 {"64 across", 64, static_cast<size_t>(ParticleSystem::kMaxAreaAlive / (64 * 64))}};
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zb_particle_bound_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::getInstance().setAssetRoot(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "most" + std::to_string(c.size) + ".plist";
        std::ofstream(dir / file)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
               "<integer>200</integer><key>emissionRate</key><real>1000</real>"
               "<key>particleLifespan</key><real>10</real><key>startParticleSize</key><real>"
            << c.size << "</real></dict></plist>";
        // The counters are shared by all systems, so particles left from an earlier case or test
        // would falsify the numbers below.
        ASSERT_EQ(ParticleSystem::particlesAlive(), 0u); // every earlier system gave its share back
        events.clear();
        std::vector<ParticleSystem*> systems;
        size_t most = 0;
        for (int i = 0; i < 5; ++i) {
            systems.push_back(place(file.c_str()));
            ASSERT_TRUE(systems.back()->isLoaded());
            // At 1000 a second a system can fill its 200 places in 0.2 s, so 60 frames are plenty.
            // Five systems plus the later 60 frames take 6 s, less than the 10 s life, so no
            // particle dies of age and frees room by itself.
            for (int f = 0; f < 60; ++f) {
                frames(1);
                // Sampled after every single frame, so that going over the bound even briefly
                // would show in the maximum.
                most = std::max(most, ParticleSystem::particlesAlive());
            }
        }
        EXPECT_EQ(most, c.bound);
        EXPECT_LE(ParticleSystem::areaAlive(), ParticleSystem::kMaxAreaAlive);
        // The first ones filled it in turn; the last emitted nothing.
        EXPECT_EQ(systems[0]->getParticleCount(), std::min<size_t>(200, c.bound));
        EXPECT_EQ(systems[4]->getParticleCount(), 0u);
        auto lines = logLines();
        // Several systems run into the bound over many frames, yet the message may appear only
        // once.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(
            lines[0].find("particles '" + file + "': the particles alive in all systems are at their bound"),
            std::string::npos)
            << lines[0];
        // A system that goes gives its share back, and the others emit again.
        const size_t first = systems[0]->getParticleCount();
        // Its particles leave the shared counters together with it. The pointer must not be used
        // after this line, which is why its count was read before.
        systems[0]->removeFromParent();
        frames(60);
        EXPECT_EQ(ParticleSystem::particlesAlive(), c.bound);
        EXPECT_EQ(systems[1]->getParticleCount() + systems[2]->getParticleCount() +
                      systems[3]->getParticleCount() + systems[4]->getParticleCount(),
                  c.bound);
        EXPECT_GT(first, 0u);
        // systems[0] is gone already: its parent held the last reference.
        for (size_t i = 1; i < systems.size(); ++i)
            systems[i]->removeFromParent();
        frames(1);
        EXPECT_EQ(ParticleSystem::particlesAlive(), 0u);
        // An exact comparison works because the areas, 4 or 4096 for each particle, are whole
        // numbers that add and subtract without rounding.
        EXPECT_EQ(ParticleSystem::areaAlive(), 0.0);
    }
    fs::remove_all(dir);
}

TEST_F(ParticleTest, TheGamesEffectFilesLoadAndBehave) {
    namespace fs = std::filesystem;
    // One file stands for the whole set of built assets; without it the test is skipped rather
    // than failed.
    if (!fs::exists(ZB_BUILT_ASSETS "/ToolCompleteParticle.plist")) GTEST_SKIP() << "assets not built";
    engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
    struct Case {
        const char* file;
        bool removesItself;
    } cases[] = {{"ToolCompleteParticle.plist", true},
                 {"PhaseCompleteParticle.plist", true},
                 {"Germs2.plist", false},
                 {"Vorpa_logo2.plist", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Two of these systems remove themselves, so the test keeps its own reference to ask for
        // their parent afterwards.
        engine::RefPtr<ParticleSystem> ps(place(c.file, 500, 400));
        EXPECT_TRUE(ps->isLoaded());
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(ps->getTextureFile()));
        frames(10);
        EXPECT_GT(ps->getParticleCount(), 0u);
        // Ten seconds are long enough for the first two effects to finish and leave, while the
        // other two must still be in the scene.
        frames(600);
        EXPECT_EQ(ps->getParent() == nullptr, c.removesItself);
        if (ps->getParent()) ps->removeFromParent();
    }
    // No line from any of the four files means that they keep within the loader's limits and stay
    // clear of the shared bound.
    EXPECT_TRUE(logLines().empty());
}

} // namespace
