// SPDX-License-Identifier: Apache-2.0
// The whole game on a disk that fails: for each kind of data file and for the store, the
// simulator starts with that file failing and plays the title screen and the first Phase 1
// round by script. The game never stops: the script runs to its end, the failure is logged
// once, and the store's earlier file is still there, set aside or in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/store/UserDefault.h"
#include "platform/headless/Simulator.h"
#include "support/FaultyFileSystem.h"

namespace {

namespace fs = std::filesystem;

// Each row of the fault table is one run of the single parameterized test. The row first prepares
// its fault in an empty data folder, then the simulator starts and plays two scripts joined into
// one, with the faulty file system installed. Log lines and scene names are copied out while the
// simulator lives. The checks on the log and the store's file come after the simulator and the
// file system layer are gone, so they see the final state on the real disk.
std::string scenario(const std::string& name) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves both as the store's content and as the expected start of the kept file, so a row may
// append to it and still pass.
const std::string kStoreBefore = "{\n  \"DoneValOfPhase1\": 2,\n  \"isFirst_Install\": 1\n}\n";

struct ReadFault {
    const char* label;
    // Makes the fault: `data` is the writable folder (the store file's folder).
    std::function<void(zbtest::FaultyFileSystem& faulty, const fs::path& data)> make;
    // Matched as a substring. The store rows begin at the file name because the folder before it
    // changes with the process id.
    const char* logged; // the piece of the one log line that tells the failure
    // For the store: where its earlier file is afterwards ("" for data files).
    const char* storeKeptAs;
};

// GoogleTest finds this by argument-dependent lookup and shows the label in place of the struct's
// raw bytes.
void PrintTo(const ReadFault& f, std::ostream* os) {
    *os << f.label;
}

auto failingData(const char* name) {
    return [name](zbtest::FaultyFileSystem& faulty, const fs::path&) {
        faulty.failReads(std::string("/") + name);
    };
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// simulator starts. The folder must already exist.
void writeStore(const fs::path& data, const std::string& text) {
    std::ofstream(data / "UserDefault.json", std::ios::binary) << text;
}

const ReadFault kFaults[] = {
    {"title screen picture", failingData("Main_Zumbalo.png"),
     "missing data file 'Main_Zumbalo.png': Input/output error", ""},
    {"Phase 1 picture", failingData("Ph1_image_8.png"),
     "missing data file 'Ph1_image_8.png': Input/output error", ""},
    {"atlas", failingData("girl_park.atlas"), "missing data file 'girl_park.atlas': Input/output error", ""},
    {"skeleton", failingData("Boy Stand Character.json"),
     "missing data file 'Boy Stand Character.json': Input/output error", ""},
    {"particle file", failingData("ToolCompleteParticle.plist"),
     "missing data file 'ToolCompleteParticle.plist': Input/output error", ""},
    {"translated strings", failingData("MultiLanguage.plist"),
     "missing data file 'MultiLanguage.plist': Input/output error", ""},
    {"store with an I/O error",
     [](zbtest::FaultyFileSystem& faulty, const fs::path& data) {
         writeStore(data, kStoreBefore);
         faulty.failReads((data / "UserDefault.json").string());
     },
     "UserDefault.json': Input/output error", "UserDefault.json.corrupt.1"},
    {"store that is a folder",
     [](zbtest::FaultyFileSystem&, const fs::path& data) {
         fs::create_directories(data / "UserDefault.json");
     },
     "UserDefault.json': Is a directory", "UserDefault.json.corrupt.1"},
    {"store over 1 MiB",
     [](zbtest::FaultyFileSystem&, const fs::path& data) {
         // The text plus a full limit of spaces is 51 bytes too long, whatever the limit is.
         // Trailing spaces are valid JSON, so size is the only thing wrong.
         writeStore(data, kStoreBefore + std::string(engine::UserDefault::kFileLimit, ' '));
     },
     "UserDefault.json': File too large", "UserDefault.json.corrupt.1"},
    {"store that never ends",
     [](zbtest::FaultyFileSystem&, const fs::path& data) {
         fs::create_symlink("/dev/zero", data / "UserDefault.json");
     },
     "UserDefault.json': not a regular file but a character device", "UserDefault.json.corrupt.1"},
    {"store with an I/O error that cannot be set aside",
     [](zbtest::FaultyFileSystem& faulty, const fs::path& data) {
         writeStore(data, kStoreBefore);
         faulty.failReads((data / "UserDefault.json").string());
         // With the rename failing too, the file has to stay under its own name, which is why this
         // row expects no suffix.
         faulty.failRenamesFrom((data / "UserDefault.json").string());
     },
     "UserDefault.json': Input/output error", "UserDefault.json"},
};

class ReadFaultTest : public ::testing::TestWithParam<ReadFault> {
protected:
    // Runs even when an ASSERT ends the test early. The error code overload keeps a failed cleanup
    // from throwing, and remove_all deletes a symlink itself, not its target.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_data, ec);
    }
    // The process id keeps parallel test processes apart. Cases within one process share the path,
    // so each relies on the previous TearDown.
    fs::path m_data = fs::temp_directory_path() / ("zb_readfault_" + std::to_string(::getpid()));
};

TEST_P(ReadFaultTest, TheGamePlaysOn) {
    const ReadFault& fault = GetParam();
    fs::create_directories(m_data);
    zbtest::FaultyFileSystem faulty;
    fault.make(faulty, m_data);
    // Taken after the fault is made and before the game can move the file. symlink_status doesn't
    // follow links, so the /dev/zero row records a symlink.
    const fs::file_status storeBefore = fs::symlink_status(m_data / "UserDefault.json");

    std::vector<std::string> logs;
    {
        // Declared before the simulator, so it is destroyed after it and shutdown still runs on
        // the faulty layer.
        engine::ScopedFileSystem layer(faulty);
        headless::Options o;
        o.assets = ZB_BUILT_ASSETS;
        o.dataDir = m_data.string();
        headless::Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.startup(&error)) << error;
        ASSERT_TRUE(sim.runScript(scenario("title_screen.sim") + scenario("phase1_round.sim"), &error))
            << error;
        EXPECT_FALSE(sim.gameFailed());
        EXPECT_NE(sim.runningScene(), nullptr);
        for (const auto& e : sim.events("log"))
            logs.push_back(e["text"]);
        // The script got the child from the title screen into Phase 1 and through its round.
        std::vector<std::string> scenes;
        for (const auto& e : sim.events("scene"))
            scenes.push_back(e["name"]);
        EXPECT_GE(std::count(scenes.begin(), scenes.end(), "Phase_1"), 1) << testing::PrintToString(scenes);
        // Pending store writes must finish before the layer is removed and the folder is
        // inspected.
        engine::UserDefault::waitForWrites();
    }
    // Exactly one match: zero means the failure was silent, more means it was reported repeatedly.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [&](const std::string& l) { return l.find(fault.logged) != std::string::npos; }),
              1)
        << testing::PrintToString(logs);

    if (*fault.storeKeptAs) {
        const fs::path kept = m_data / fault.storeKeptAs;
        EXPECT_EQ(fs::symlink_status(kept).type(), storeBefore.type());
        // Folders and links are checked by type only; reading through the link to /dev/zero would
        // never end.
        if (fs::is_regular_file(fs::symlink_status(kept))) {
            std::ifstream in(kept, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.substr(0, kStoreBefore.size()), kStoreBefore);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, ReadFaultTest, ::testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<ReadFault>& info) {
                             // GoogleTest names must be unique and hold only letters, digits and
                             // underscores, so "store over 1 MiB" becomes "store_over_1_MiB".
                             // Labels that differ only in punctuation would collide.
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
