// SPDX-License-Identifier: Apache-2.0
// Several children on one device: each child's record, language and help switches kept apart
// across switches and restarts, a store from before children were kept apart moved to the
// first child with every value, children added and removed, a corrupt child's file, and a
// power cut at each write of a switch.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/app/LearningRecord.h"
#include "game/effects/CountWithMe.h"
#include "platform/headless/Simulator.h"
#include "../../engine/ServiceTestSupport.h"
#include "game/SimStart.h"
#include "support/FaultyFileSystem.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;
using Values = std::map<std::string, UserDefault::Value>;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The values of a store file as it is on disk; fails the test when it does not parse.
Values onDisk(const fs::path& file) {
    Values v;
    EXPECT_TRUE(UserDefault::parse(readText(file), file.string(), v)) << file;
    return v;
}

fs::path childFile(const fs::path& data, int slot) {
    return data / game::childFolder(slot) / UserDefault::kFileName;
}

std::string scenario(const char* name) {
    return readText(fs::path(ZB_TEST_FIXTURES) / ".." / "scenarios" / name);
}

headless::Options optionsFor(const fs::path& data, int child = 0) {
    headless::Options o;
    o.assets = ZB_BUILT_ASSETS;
    o.dataDir = data.string();
    o.child = child;
    return o;
}

void run(headless::Simulator& sim, const std::string& script) {
    std::string error;
    ASSERT_TRUE(sim.runScript(script, &error)) << error;
    ASSERT_FALSE(sim.gameFailed());
}

// From the title screen to Phase 1, where phase1_round.sim goes on.
constexpr const char* kIntoPhase1 = "tapnode playButton\nwait 2.5\ntapnode level1Button\nwait 1.2\n";

std::string chooseLanguage(int id) {
    return "tapnode languageButton\nwait 1\ntapnode languageButtons[" + std::to_string(id) + "]\nwait 4\n";
}

// Plays on the stores of a temporary writable folder without the simulator.
class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogEcho(false);
        engine::FileUtils::getInstance().setWritablePath(data.path().string());
        UserDefault::reset();
    }
    void TearDown() override {
        UserDefault::reset();
        engine::setLogEcho(true);
    }
    zbtest::TempDir data;
};

} // namespace

// Two children take turns, in one run and over restarts: each keeps their own language, help
// switches and learning record, and the device's sound switch is the one both share.
TEST(Children, TwoChildrenTakeTurnsAndEachKeepsTheirOwnAcrossRestarts) {
    zbtest::TempDir data;
    {
        headless::Simulator sim(optionsFor(data.path()));
        ASSERT_TRUE(zbtest::started(sim));
        // The first child: a language, a round of Phase 1, easier rounds on.
        run(sim, "wait 3.5\n" + chooseLanguage(3) + kIntoPhase1 + scenario("phase1_round.sim"));
        game::EasierRounds::setSwitchedOn(true);
        // The second child, new: the device's language, no record, the default switches.
        run(sim, "child 2\nwait 2\n");
        EXPECT_EQ(game::currentChild(), 2);
        EXPECT_EQ(LanguageID, 10) << "a new child speaks the device's language";
        EXPECT_EQ(game::LearningRecord::read(1).rounds, 0);
        EXPECT_FALSE(game::EasierRounds::switchedOn());
        run(sim, "wait 2\n" + chooseLanguage(5));
        CountWithMe::setSwitchedOn(false);
    }
    struct Expected {
        int child, language, rounds;
        bool easier, countWithMe;
    } const expected[] = {{1, 3, 1, true, true}, {2, 5, 0, false, false}};
    for (int restart = 0; restart < 2; ++restart) {
        for (const Expected& e : expected) {
            headless::Simulator sim(optionsFor(data.path(), e.child));
            ASSERT_TRUE(zbtest::started(sim));
            run(sim, "wait 3.5\n");
            EXPECT_EQ(LanguageID, e.language) << "child " << e.child << ", restart " << restart;
            EXPECT_EQ(game::EasierRounds::switchedOn(), e.easier) << "child " << e.child;
            EXPECT_EQ(CountWithMe::switchedOn(), e.countWithMe) << "child " << e.child;
            EXPECT_EQ(game::LearningRecord::read(1).rounds, e.rounds) << "child " << e.child;
            // The other child, switched to in the same run, is as they left it too.
            const Expected& other = expected[2 - e.child];
            run(sim, "child " + std::to_string(other.child) + "\nwait 2\n");
            EXPECT_EQ(LanguageID, other.language) << "child " << other.child << " after a switch";
            EXPECT_EQ(game::EasierRounds::switchedOn(), other.easier) << "child " << other.child;
            EXPECT_EQ(game::LearningRecord::read(1).rounds, other.rounds) << "child " << other.child;
        }
    }
    EXPECT_FALSE(onDisk(data.path() / UserDefault::kFileName).count("LearnPhase1_Rounds"))
        << "a child's record is never in the device's file";
}

// A store written before children were kept apart: its child's values move to the first
// child's file, the rest stay, and no value is lost or changed. A key an older build writes
// into the device file afterwards is left there and never reaches the child's file.
TEST(Children, AStoreFromBeforeMovesToTheFirstChildWithEveryValue) {
    zbtest::TempDir data;
    const fs::path fixture = fs::path(ZB_TEST_FIXTURES) / "single_store" / UserDefault::kFileName;
    fs::copy_file(fixture, data.path() / UserDefault::kFileName);
    const Values before = onDisk(fixture);
    {
        headless::Simulator sim(optionsFor(data.path()));
        ASSERT_TRUE(zbtest::started(sim));
        // Before the title screen resets the progress keys: every value as it was.
        const Values device = onDisk(data.path() / UserDefault::kFileName);
        const Values child = onDisk(childFile(data.path(), 1));
        Values joined = device;
        joined.insert(child.begin(), child.end());
        EXPECT_EQ(joined, before);
        for (const auto& [key, value] : child)
            EXPECT_TRUE(game::isChildKey(key)) << key;
        for (const auto& [key, value] : device)
            EXPECT_FALSE(game::isChildKey(key)) << key;
        EXPECT_EQ(child.at("LearnPhase1_Rounds"), UserDefault::Value(1));
        EXPECT_EQ(child.at("MyMultiLanguageID"), UserDefault::Value(4));
        EXPECT_EQ(LanguageID, 4) << "the child speaks their stored language from the start";
        run(sim, "wait 3.5\n");
        EXPECT_EQ(LanguageID, 4);
        EXPECT_EQ(game::childStore().getIntegerForKey("LearnPhase1_Rounds"), 1);
    }
    // An older build, knowing only the device file, writes a child's keys there again.
    const Values childBefore = onDisk(childFile(data.path(), 1));
    {
        std::ofstream(data.path() / UserDefault::kFileName, std::ios::trunc)
            << "{\"LearnPhase1_Rounds\": 40, \"MyMultiLanguageID\": 2, \"IsLocalAppLanguage\": true,"
               " \"isFirst_Install\": 1}";
    }
    {
        headless::Simulator sim(optionsFor(data.path()));
        ASSERT_TRUE(zbtest::started(sim));
        EXPECT_EQ(onDisk(childFile(data.path(), 1)), childBefore) << "the child's file is never overwritten";
        EXPECT_EQ(game::childStore().getIntegerForKey("LearnPhase1_Rounds"), 1);
        EXPECT_EQ(LanguageID, 4);
    }
}

// The move waits for the first child's file: when it cannot be written, the device file keeps
// every value, and a later start moves them.
TEST_F(StoreFolder, TheDeviceFileKeepsTheChildsValuesUntilTheirFileIsWritten) {
    {
        std::ofstream(data.file(UserDefault::kFileName))
            << readText(fs::path(ZB_TEST_FIXTURES) / "single_store" / UserDefault::kFileName);
    }
    const Values before = onDisk(data.file(UserDefault::kFileName));
    for (bool writeBehind : {false, true}) {
        UserDefault::reset();
        UserDefault::setWriteBehind(writeBehind);
        {
            zbtest::FaultyFileSystem faulty;
            engine::ScopedFileSystem layer(faulty);
            faulty.failRenamesFrom(game::childFolder(1) + "/UserDefault.json.tmp");
            game::moveSingleStoreToFirstChild();
            UserDefault::waitForWrites();
        }
        EXPECT_EQ(onDisk(data.file(UserDefault::kFileName)), before) << "write-behind " << writeBehind;
        EXPECT_FALSE(fs::exists(childFile(data.path(), 1)));
    }
    UserDefault::reset();
    game::moveSingleStoreToFirstChild();
    UserDefault::waitForWrites();
    UserDefault::setWriteBehind(false);
    Values joined = onDisk(data.file(UserDefault::kFileName));
    const Values child = onDisk(childFile(data.path(), 1));
    EXPECT_FALSE(child.empty());
    joined.insert(child.begin(), child.end());
    EXPECT_EQ(joined, before);
}

// Adding and removing children: pictures are not shared, a removed child's files go (a
// set-aside copy too), the current child removed hands over to the first one left, and the
// last child stays.
TEST_F(StoreFolder, ChildrenAreAddedAndRemovedAndTheLastOneStays) {
    EXPECT_EQ(game::children().size(), 1u);
    EXPECT_EQ(game::addChild(1), 0) << "the first child's picture is taken";
    EXPECT_EQ(game::addChild(0), 0);
    EXPECT_EQ(game::addChild(game::kChildPictures + 1), 0);
    const int second = game::addChild(7), third = game::addChild(12);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    game::switchChild(third);
    game::childStore().setIntegerForKey("LearnPhase2_Rounds", 6);
    game::childStore().flush();
    ASSERT_TRUE(fs::exists(childFile(data.path(), third)));
    // Set-aside copies: numbered ones, and one an older build left without a number.
    const std::string file = childFile(data.path(), third).string();
    const std::string copies[] = {UserDefault::corruptCopyPath(file, 1),
                                  UserDefault::corruptCopyPath(file, 2), file + ".corrupt"};
    for (const std::string& copy : copies)
        std::ofstream(copy) << "left from a bad start";

    EXPECT_TRUE(game::removeChild(third));
    EXPECT_FALSE(fs::exists(childFile(data.path(), third)));
    for (const std::string& copy : copies)
        EXPECT_FALSE(fs::exists(copy)) << copy;
    EXPECT_EQ(game::currentChild(), 1) << "the first child left is current";
    ASSERT_EQ(game::children().size(), 2u);
    EXPECT_EQ(game::children()[1].picture, 7);

    // A child added in the freed slot starts empty.
    EXPECT_EQ(game::addChild(12), third);
    game::switchChild(third);
    EXPECT_EQ(game::childStore().getIntegerForKey("LearnPhase2_Rounds", -1), -1);

    EXPECT_TRUE(game::removeChild(1));
    EXPECT_TRUE(game::removeChild(third));
    EXPECT_FALSE(game::removeChild(second)) << "the last child cannot be removed";
    EXPECT_FALSE(game::removeChild(9)) << "no child in that slot";
    ASSERT_EQ(game::children().size(), 1u);
    EXPECT_EQ(game::currentChild(), second);

    // Every slot in use: no more children.
    for (int picture = 1; picture <= game::kChildPictures; ++picture)
        game::addChild(picture);
    EXPECT_EQ(static_cast<int>(game::children().size()), game::kChildPictures);
    UserDefault::reset();
    EXPECT_EQ(static_cast<int>(game::children().size()), game::kChildPictures) << "the list is stored";
}

// A child's file that cannot be read is set aside and that child starts empty; the other
// child and the device keep what they have.
TEST_F(StoreFolder, ACorruptChildFileIsSetAsideAndOnlyThatChildStartsEmpty) {
    game::childStore().setIntegerForKey("LearnPhase1_Rounds", 3);
    game::childStore().flush();
    const int second = game::addChild(4);
    fs::create_directories(childFile(data.path(), second).parent_path());
    { std::ofstream(childFile(data.path(), second)) << "{\"LearnPhase1_Rounds\": 2,"; }
    const Values device = onDisk(data.file(UserDefault::kFileName));
    game::switchChild(second);
    EXPECT_EQ(game::childStore().getIntegerForKey("LearnPhase1_Rounds", -1), -1);
    EXPECT_TRUE(fs::exists(UserDefault::corruptCopyPath(childFile(data.path(), second).string(), 1)));
    game::switchChild(1);
    EXPECT_EQ(game::childStore().getIntegerForKey("LearnPhase1_Rounds", -1), 3);
    Values deviceAfter = onDisk(data.file(UserDefault::kFileName));
    deviceAfter.erase("ChildCurrent");
    EXPECT_EQ(deviceAfter, device);
}

// A power cut at any write of a switch, at any byte of it, leaves every file whole: the leaving
// child's file holds what they had flushed or what the switch flushed, the device's file names
// one child or the other, and the next start plays on.
TEST_F(StoreFolder, APowerCutDuringASwitchLeavesEveryFileWhole) {
    game::childStore().setIntegerForKey("LearnPhase1_Rounds", 1);
    game::childStore().flush();
    ASSERT_EQ(game::addChild(5), 2);
    const size_t sizes[] = {0, 1, 20, 100000};
    for (int passing = 0; passing < 3; ++passing) {
        for (size_t cut : sizes) {
            UserDefault::reset();
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                zbtest::FaultyFileSystem faulty;
                engine::ScopedFileSystem layer(faulty);
                UserDefault::reset();
                game::switchChild(1);
                game::childStore().setIntegerForKey("LearnPhase1_Rounds", 2);
                faulty.cutPowerDuringNextWrite(cut, passing);
                game::switchChild(2);
                ::_exit(3); // the switch wrote fewer files than `passing` + 1
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            const bool cutShort = WEXITSTATUS(status) == 0;
            const std::string at = "write " + std::to_string(passing) + ", byte " + std::to_string(cut);
            if (!cutShort) {
                EXPECT_GE(passing, 2) << "a switch writes the leaving child's file and the device's: " << at;
                continue;
            }
            const Values leaving = onDisk(childFile(data.path(), 1));
            const int rounds = std::get<int>(leaving.at("LearnPhase1_Rounds"));
            EXPECT_TRUE(rounds == 1 || rounds == 2) << at;
            const Values device = onDisk(data.file(UserDefault::kFileName));
            EXPECT_TRUE(device.count("ChildPicture2")) << at;
            UserDefault::reset();
            EXPECT_EQ(game::children().size(), 2u) << at;
            // Nothing flushed before the cut is lost: the leaving child's second round was in
            // the file once the device's write began.
            if (passing == 1) {
                EXPECT_EQ(rounds, 2) << at;
            }
            // Put the first state back for the next cut.
            game::switchChild(1);
            game::childStore().setIntegerForKey("LearnPhase1_Rounds", 1);
            game::childStore().flush();
        }
    }
}

// --child picks the slot (a new one gets a child) and --set puts a child's key into that
// child's file and any other key into the device's.
TEST(Children, TheSimulatorsChildAndSetOptionsGoToTheRightFiles) {
    zbtest::TempDir data;
    headless::Options o = optionsFor(data.path(), 3);
    o.sets = {{"HelpEasierRounds", "true"}, {"LearnPhase2_Rounds", "8"}, {"sound_UI", "0"}};
    {
        headless::Simulator sim(o);
        ASSERT_TRUE(zbtest::started(sim));
        EXPECT_EQ(game::currentChild(), 3);
        EXPECT_EQ(game::children().size(), 2u) << "the first child and the new third slot";
    }
    const Values child = onDisk(childFile(data.path(), 3));
    EXPECT_EQ(child.at("HelpEasierRounds"), UserDefault::Value(true));
    EXPECT_EQ(child.at("LearnPhase2_Rounds"), UserDefault::Value(8));
    const Values device = onDisk(data.path() / UserDefault::kFileName);
    EXPECT_EQ(device.at("sound_UI"), UserDefault::Value(0));
    EXPECT_EQ(device.at("ChildCurrent"), UserDefault::Value(3));
    EXPECT_FALSE(device.count("HelpEasierRounds"));
    if (fs::exists(childFile(data.path(), 1))) {
        EXPECT_FALSE(onDisk(childFile(data.path(), 1)).count("LearnPhase2_Rounds"));
    }
}

// The title screen shows the current child's picture only with two children or more; its
// picker pages through thirty, every picture a target of at least 90 design units, and a pick
// builds the title again for that child.
TEST(Children, TheTitlesPickerPagesThroughThirtyChildrenAndAPickSwitches) {
    zbtest::TempDir data;
    headless::Simulator sim(optionsFor(data.path()));
    ASSERT_TRUE(zbtest::started(sim));
    run(sim, "wait 3.5\n");
    EXPECT_EQ(sim.findNode("childButton"), nullptr) << "one child: no picture button";
    for (int picture : game::freePictures())
        game::addChild(picture);
    ASSERT_EQ(static_cast<int>(game::children().size()), game::kChildPictures);
    run(sim, "child 1\nwait 2.5\n");
    ASSERT_NE(sim.findNode("childButton"), nullptr);
    ASSERT_TRUE(sim.tapNode("childButton"));
    auto shown = [&](const std::string& name) {
        engine::Node* n = sim.findNode(name);
        return n && n->isVisible();
    };
    for (int i = 0; i < 15; ++i) {
        const std::string name = "pictureButtons[" + std::to_string(i) + "]";
        ASSERT_TRUE(shown(name)) << name;
        const engine::Rect box = sim.findNode(name)->getWorldBoundingBox();
        EXPECT_GE(box.size.width, 90.0f) << name;
        EXPECT_GE(box.size.height, 90.0f) << name;
    }
    EXPECT_FALSE(shown("prevButton"));
    ASSERT_TRUE(shown("nextButton"));
    ASSERT_TRUE(sim.tapNode("nextButton"));
    EXPECT_TRUE(shown("prevButton"));
    EXPECT_FALSE(shown("nextButton")) << "thirty children are two pages";
    ASSERT_TRUE(sim.tapNode("pictureButtons[14]"));
    run(sim, "wait 2.5\n");
    const game::Child last = game::children().back();
    EXPECT_EQ(game::currentChild(), last.slot);
    EXPECT_EQ(game::currentPicture(), last.picture);
    EXPECT_EQ(sim.findNode("pictureButtons[0]"), nullptr) << "the picker is gone with the old title";
    ASSERT_NE(sim.findNode("childButton"), nullptr);
}
