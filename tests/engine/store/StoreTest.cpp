// SPDX-License-Identifier: Apache-2.0
// The key-value store: round trips, typed reads, corrupt files, failed and atomic flushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "../ServiceTestSupport.h"
#include "engine/base/FileSystem.h"
#include "support/FaultyFileSystem.h"

namespace fs = std::filesystem;
using engine::UserDefault;
using zbtest::anyLineHas;
using zbtest::readFile;
using zbtest::writeFile;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(m_dir.path().string());
        UserDefault::reset();
    }
    void TearDown() override {
        UserDefault::setWriteBehind(false);
        UserDefault::setGameKeys(nullptr);
        UserDefault::reset();
    }

    // Drops the loaded store so the next access reads the file again.
    UserDefault& reload() {
        UserDefault::reset();
        return UserDefault::getInstance();
    }
    std::string storeFile() const { return m_dir.file("UserDefault.json"); }

    zbtest::TempDir m_dir;
    zbtest::TraceRecorder m_trace;
};

TEST_F(StoreTest, ValuesSurviveAFlushAndReload) {
    UserDefault& store = UserDefault::getInstance();
    EXPECT_EQ(store.filePath(), storeFile());
    store.setIntegerForKey("DoneValOfPhase1", 7);
    store.setIntegerForKey("low", INT_MIN);
    store.setIntegerForKey("high", INT_MAX);
    store.setBoolForKey("IsLocalAppLanguage", true);
    store.setBoolForKey("isAdColonyAdAvailable", false);
    store.setIntegerForKey("DoneValOfPhase1", 8); // later writes win
    ASSERT_TRUE(store.flush());

    UserDefault& again = reload();
    EXPECT_EQ(again.getIntegerForKey("DoneValOfPhase1", -1), 8);
    EXPECT_EQ(again.getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(again.getIntegerForKey("high"), INT_MAX);
    EXPECT_TRUE(again.getBoolForKey("IsLocalAppLanguage", false));
    EXPECT_FALSE(again.getBoolForKey("isAdColonyAdAvailable", true));
    EXPECT_EQ(again.getIntegerForKey("never", 42), 42);

    // The file is a flat object with JSON integers and booleans, and no temporary is left.
    nlohmann::json doc = nlohmann::json::parse(readFile(storeFile()));
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 5u);
    EXPECT_TRUE(doc["DoneValOfPhase1"].is_number_integer());
    EXPECT_TRUE(doc["IsLocalAppLanguage"].is_boolean());
    EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));
    EXPECT_TRUE(m_trace.logs().empty());
}

TEST_F(StoreTest, AReadOfTheOtherTypeGivesTheFallback) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("count", 1);
    store.setBoolForKey("flag", true);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        UserDefault& s = pass == 0 ? store : reload();
        EXPECT_FALSE(s.getBoolForKey("count", false));
        EXPECT_TRUE(s.getBoolForKey("count", true));
        EXPECT_EQ(s.getIntegerForKey("flag", 5), 5);
        EXPECT_EQ(s.getIntegerForKey("flag", 0), 0);
        if (pass == 0) {
            ASSERT_TRUE(store.flush());
        }
    }
    // Writing the other type replaces the value and its type.
    UserDefault& s = UserDefault::getInstance();
    s.setBoolForKey("count", true);
    EXPECT_TRUE(s.getBoolForKey("count"));
    EXPECT_EQ(s.getIntegerForKey("count", -3), -3);
}

TEST_F(StoreTest, WritesAndFlushesGoToTheTrace) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("sound_UI", 0);
    store.setBoolForKey("IsLocalAppLanguage", true);
    ASSERT_TRUE(store.flush());
    std::vector<nlohmann::json> expected = {
        {{"ev", "store.set"}, {"fields", {{"key", "sound_UI"}, {"type", "int"}, {"value", 0}}}},
        {{"ev", "store.set"}, {"fields", {{"key", "IsLocalAppLanguage"}, {"type", "bool"}, {"value", true}}}},
        {{"ev", "store.flush"}, {"fields", nlohmann::json::object()}},
    };
    EXPECT_EQ(m_trace.events(), expected);
}

TEST_F(StoreTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("isFirst_Install", 0), 0);
    EXPECT_TRUE(m_trace.logs().empty());
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt.1"));
}

struct CorruptCase {
    const char* label;
    const char* text;
    const char* logPart; // a piece the log line must hold besides the file name
};

TEST_F(StoreTest, AnUnreadableFileIsKeptAsideAndReadAsEmpty) {
    const CorruptCase cases[] = {
        {"garbage", "hello there", "at byte 0: unexpected 'h'"},
        {"truncated", "{\"a\": 1, \"b\": tr", "at byte 16: the text ends before the object does"},
        {"unclosed", "{\"a\": 1", "at byte 7: the text ends"},
        {"empty file", "", "at byte 0: the text ends"},
        {"binary", "\x01\x02\xff", "at byte 0: unexpected byte 0x01"},
        {"bad literal", "{\"a\": trux}", "at byte 9: unexpected 'x'"},
        {"array at the top", "  [1, 2]", "at byte 2: the top level is not an object but an array"},
        {"number at the top", "3", "at byte 0: the top level is not an object but a number"},
        {"real value", "{\"a\": 1, \"b\": 1.5}", "'b'"},
        {"string value", "{\"a\": \"1\"}", "'a'"},
        {"null value", "{\"a\": null}", "'a'"},
        {"nested object", "{\"a\": {\"b\": 1}}", "key 'a' holds an object"},
        {"nested arrays", "{\"a\": 1, \"zz\": [[[[[[1]]]]]]}", "key 'zz' holds an array"},
        {"long string", "{\"a\": \"0123456789012345678901234567890123456789 and on\"}",
         "key 'a' holds \"0123456789012345678901234567890123456789...\""},
        {"above 32 bits", "{\"a\": 2147483648}", "'a'"},
        {"below 32 bits", "{\"a\": -2147483649}", "'a'"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_trace.clear();
        fs::remove(storeFile() + ".corrupt.1");
        writeFile(storeFile(), c.text);

        UserDefault& store = reload();
        EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
        EXPECT_FALSE(store.getBoolForKey("a", false));
        EXPECT_FALSE(fs::exists(storeFile()));
        ASSERT_TRUE(fs::exists(storeFile() + ".corrupt.1"));
        EXPECT_EQ(readFile(storeFile() + ".corrupt.1"), c.text);
        EXPECT_TRUE(anyLineHas(m_trace.logs(), {storeFile(), c.logPart}))
            << testing::PrintToString(m_trace.logs());
    }

    // The store works on from empty: the next flush writes a good file, the bad one stays aside.
    UserDefault::getInstance().setIntegerForKey("a", 3);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    EXPECT_EQ(reload().getIntegerForKey("a"), 3);
    EXPECT_TRUE(fs::exists(storeFile() + ".corrupt.1"));
}

// Bad files one start after another: each is kept as the newest copy, the older ones move up and
// the oldest beyond three goes; older copies go too when all together would pass 1 MiB.
TEST_F(StoreTest, EachBadFileIsKeptAsTheNewestOfAFewCopies) {
    auto copy = [&](int n) { return UserDefault::corruptCopyPath(storeFile(), n); };
    auto copies = [&] {
        std::vector<std::string> kept;
        for (int n = 1; fs::exists(copy(n)); ++n)
            kept.push_back(fs::file_size(copy(n)) > 64 ? std::to_string(fs::file_size(copy(n)))
                                                       : readFile(copy(n)));
        return kept;
    };
    const std::string big(600 * 1024, 'B'), bigger(700 * 1024, 'C');
    struct Start {
        std::string badFile;
        std::vector<std::string> copiesAfter; // newest first; a long copy by its size
    };
    const Start starts[] = {
        {"first", {"first"}},
        {"second", {"second", "first"}},
        {"third", {"third", "second", "first"}},
        {"fourth", {"fourth", "third", "second"}},
        {bigger, {"716800", "fourth", "third"}},
        {big, {"614400"}},
        {"fifth", {"fifth", "614400"}},
        {std::string(UserDefault::kFileLimit + 1, 'D'), {"1048577"}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.badFile.substr(0, 8));
        writeFile(storeFile(), start.badFile);
        m_trace.clear();
        EXPECT_EQ(reload().getIntegerForKey("a", -1), -1);
        EXPECT_EQ(copies(), start.copiesAfter);
        EXPECT_FALSE(fs::exists(copy(UserDefault::kCorruptCopies + 1)));
        EXPECT_TRUE(anyLineHas(m_trace.logs(), {"kept the unreadable store aside as", copy(1)}));
        EXPECT_FALSE(fs::exists(storeFile()));
    }
}

// A file the store cannot read at all is a bad file too: whatever is in its place, the store
// starts empty, logs the cause once, keeps the file (aside, or in place when it cannot move, and
// then never writes over it) and plays on.
TEST_F(StoreTest, AFileThatCannotBeReadIsKeptAndTheStoreStartsEmpty) {
    const std::string good = "{\"a\": 5}";
    struct Case {
        const char* label;
        std::function<void(const std::string& file, zbtest::FaultyFileSystem& faulty)> put;
        const char* cause; // the OS error text the log must hold
        bool movable;      // the file can be set aside
    };
    const Case cases[] = {
        {"an I/O error",
         [&](auto& file, auto& faulty) {
             writeFile(file, good);
             faulty.failReads("/UserDefault.json");
         },
         "Input/output error", true},
        {"a folder", [](auto& file, auto&) { fs::create_directories(file + "/inside"); }, "Is a directory",
         true},
        {"over 1 MiB",
         [&](auto& file, auto&) { writeFile(file, good + std::string(UserDefault::kFileLimit, ' ')); },
         "File too large", true},
        {"an endless file", [](auto& file, auto&) { fs::create_symlink("/dev/zero", file); },
         "character device", true},
        {"an I/O error in a folder where nothing can move",
         [&](auto& file, auto& faulty) {
             writeFile(file, good);
             faulty.failReads("/UserDefault.json");
             faulty.failRenamesFrom("/UserDefault.json");
         },
         "Input/output error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        zbtest::TempDir dir;
        engine::FileUtils::getInstance().setWritablePath(dir.path().string());
        const std::string file = dir.file("UserDefault.json"), aside = file + ".corrupt.1";
        {
            zbtest::FaultyFileSystem faulty;
            engine::ScopedFileSystem layer(faulty);
            c.put(file, faulty);
            const fs::file_status before = fs::symlink_status(file);
            m_trace.clear();

            UserDefault& store = reload();
            EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
            const std::vector<std::string> logs = m_trace.logs();
            EXPECT_EQ(
                std::count_if(logs.begin(), logs.end(),
                              [&](const std::string& l) { return l.find(c.cause) != std::string::npos; }),
                1)
                << testing::PrintToString(logs);
            EXPECT_TRUE(anyLineHas(logs, {file, c.cause})) << testing::PrintToString(logs);

            // The file is kept as it was, aside or in place.
            const std::string kept = c.movable ? aside : file;
            EXPECT_EQ(fs::symlink_status(kept).type(), before.type());
            EXPECT_EQ(fs::exists(fs::symlink_status(file)), !c.movable);
            store.setIntegerForKey("a", 3);
            EXPECT_EQ(store.flush(), c.movable);
            EXPECT_EQ(store.lastFlushFailed(), !c.movable);
            if (fs::is_regular_file(fs::symlink_status(kept))) {
                EXPECT_EQ(readFile(kept).substr(0, good.size()), good);
            }
            if (!c.movable) {
                // Written behind the frame, as the hosts do, just the same.
                UserDefault::setWriteBehind(true);
                EXPECT_FALSE(store.flush());
                UserDefault::setWriteBehind(false);
                EXPECT_EQ(readFile(file), good) << "a flush wrote over the unreadable file";
            }
        }
        // The next start, on a disk that reads again: the flushed values, or the kept file's.
        EXPECT_EQ(reload().getIntegerForKey("a", -1), c.movable ? 3 : 5);
    }
}

TEST_F(StoreTest, ALeftoverTemporaryIsIgnoredAndRemoved) {
    UserDefault::getInstance().setIntegerForKey("a", 1);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    UserDefault::reset();
    // What an interrupted flush leaves: a newer, half-written temporary.
    writeFile(storeFile() + ".tmp", "{\"a\": 2, \"b");
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("a"), 1);
    EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));
    EXPECT_TRUE(m_trace.logs().empty());
}

TEST_F(StoreTest, AFlushThatCannotWriteKeepsTheOldFile) {
    UserDefault::getInstance().setIntegerForKey("a", 1);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    const std::string before = readFile(storeFile());
    UserDefault::reset();
    // A folder where the temporary should go makes its creation fail, even for root.
    fs::create_directories(storeFile() + ".tmp/blocker");

    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(anyLineHas(m_trace.logs(), {"UserDefault: cannot write", "UserDefault.json.tmp"}));
    EXPECT_EQ(readFile(storeFile()), before);
    EXPECT_EQ(store.getIntegerForKey("a"), 2); // memory keeps the new value

    fs::remove_all(storeFile() + ".tmp");
    EXPECT_EQ(reload().getIntegerForKey("a"), 1);
}

// A read-only or full folder: every flush fails and says so, the file that was there stays, and
// the store tells whether its last flush was written (written behind the frame, once tried).
TEST_F(StoreTest, AFolderThatTakesNoWritesIsToldByTheLastFlush) {
    struct Case {
        const char* label;
        int error;
        bool writeBehind;
    };
    const Case cases[] = {
        {"read-only", EROFS, false}, {"full", ENOSPC, false}, {"full, behind", ENOSPC, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(storeFile(), "{\"a\": 1}");
        UserDefault::setWriteBehind(c.writeBehind);
        {
            zbtest::FaultyFileSystem faulty;
            engine::ScopedFileSystem layer(faulty);
            UserDefault& store = reload();
            EXPECT_FALSE(store.lastFlushFailed()) << "no flush yet";
            faulty.failWrites("UserDefault.json.tmp", c.error);
            m_trace.clear();
            store.setIntegerForKey("a", 2);
            EXPECT_EQ(store.flush(), c.writeBehind);
            UserDefault::waitForWrites();
            EXPECT_TRUE(store.lastFlushFailed());
            EXPECT_TRUE(anyLineHas(m_trace.logs(), {"UserDefault: cannot write", std::strerror(c.error)}));
            EXPECT_EQ(readFile(storeFile()), "{\"a\": 1}");
        }
        // The folder takes writes again: the next flush is written and says so.
        UserDefault::getInstance().flush();
        UserDefault::waitForWrites();
        EXPECT_FALSE(UserDefault::getInstance().lastFlushFailed());
        UserDefault::setWriteBehind(false);
        EXPECT_EQ(reload().getIntegerForKey("a"), 2);
    }
}

TEST_F(StoreTest, AFlushIntoAnImpossibleFolderFailsAndLogs) {
    // A folder below a regular file cannot exist.
    writeFile(m_dir.file("plain"), "x");
    engine::FileUtils::getInstance().setWritablePath(m_dir.file("plain") + "/data");
    EXPECT_TRUE(anyLineHas(m_trace.logs(), {"FileUtils: cannot create the writable folder", "plain/data"}));

    UserDefault& store = reload();
    EXPECT_EQ(store.filePath(), m_dir.file("plain") + "/data/UserDefault.json");
    store.setBoolForKey("flag", true);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(anyLineHas(m_trace.logs(), {"UserDefault: cannot write"}));
    EXPECT_TRUE(store.getBoolForKey("flag"));
}

// Written behind the frame: flush returns at once, many flushes end in the newest values, a
// reload waits for the writer, and a failed write is still logged.
TEST_F(StoreTest, WriteBehindFlushesEndInTheNewestFileAndLogFailures) {
    UserDefault::setWriteBehind(true);
    UserDefault& store = UserDefault::getInstance();
    for (int i = 1; i <= 50; ++i) {
        store.setIntegerForKey("DoneValOfPhase2", i);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(reload().getIntegerForKey("DoneValOfPhase2"), 50);
    EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));

    fs::create_directories(storeFile() + ".tmp/blocker");
    UserDefault::getInstance().setIntegerForKey("DoneValOfPhase2", 51);
    EXPECT_TRUE(UserDefault::getInstance().flush());
    UserDefault::waitForWrites();
    EXPECT_TRUE(anyLineHas(m_trace.logs(), {"UserDefault: cannot write", "UserDefault.json.tmp"}));
    fs::remove_all(storeFile() + ".tmp");

    // Turning it off writes what is still queued.
    UserDefault::getInstance().setIntegerForKey("DoneValOfPhase2", 52);
    UserDefault::getInstance().flush();
    UserDefault::setWriteBehind(false);
    EXPECT_EQ(nlohmann::json::parse(readFile(storeFile()))["DoneValOfPhase2"], 52);
}

// A foreign or damaged file can bring the store near its read limit; a flush never writes a file
// the reader would refuse. Keys the game does not use go first; the game's own never do.
TEST_F(StoreTest, AFlushNeverWritesAFileTheReaderWouldRefuse) {
    // Compact as a foreign writer leaves it, within the limit; written two-space indented, past it.
    std::string foreign = "{\"DoneValOfPhase1\":4,\"flag\":true";
    for (int i = 0; foreign.size() < UserDefault::kFileLimit - 64; ++i)
        foreign += ",\"x" + std::to_string(i) + "\":" + std::to_string(i);
    foreign += "}";
    struct Case {
        const char* label;
        bool gameKeysKnown;
        bool written;
        const char* logPart;
    };
    const Case cases[] = {
        {"the game's keys known", true, true, "dropped"},
        {"no key known as the game's", false, false, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UserDefault::setGameKeys(c.gameKeysKnown ? std::function<bool(const std::string&)>(
                                                       [](const std::string& k) { return k[0] != 'x'; })
                                                 : nullptr);
        writeFile(storeFile(), foreign);
        m_trace.clear();
        UserDefault& store = reload();
        ASSERT_EQ(store.getIntegerForKey("DoneValOfPhase1"), 4) << "the file reads";
        store.setIntegerForKey("DoneValOfPhase2", 2);
        EXPECT_EQ(store.flush(), c.written);
        EXPECT_TRUE(anyLineHas(m_trace.logs(), {c.logPart})) << testing::PrintToString(m_trace.logs());

        const std::string file = readFile(storeFile());
        EXPECT_LE(file.size(), UserDefault::kFileLimit);
        UserDefault& again = reload();
        EXPECT_EQ(again.getIntegerForKey("DoneValOfPhase1"), 4);
        EXPECT_TRUE(again.getBoolForKey("flag"));
        EXPECT_EQ(again.getIntegerForKey("DoneValOfPhase2", -1), c.written ? 2 : -1);
        EXPECT_EQ(again.getIntegerForKey("x7", -1), c.written ? -1 : 7);
        EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));
    }
    // Within the limit, keys the game does not use are kept as they are.
    UserDefault::setGameKeys([](const std::string& k) { return k[0] != 'x'; });
    writeFile(storeFile(), "{\"x1\": 1}");
    reload().setIntegerForKey("DoneValOfPhase1", 1);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    EXPECT_EQ(reload().getIntegerForKey("x1"), 1);
}

TEST(StoreFormat, SerialiseAndParseAgree) {
    zbtest::TraceRecorder trace;
    std::map<std::string, UserDefault::Value> values = {{"a", 0}, {"b", true}, {"c", -12}, {"d", false}};
    std::map<std::string, UserDefault::Value> back;
    ASSERT_TRUE(UserDefault::parse(UserDefault::serialise(values), "mem", back));
    EXPECT_EQ(back, values);

    std::map<std::string, UserDefault::Value> empty;
    EXPECT_EQ(nlohmann::json::parse(UserDefault::serialise(empty)), nlohmann::json::object());
    // A failed parse leaves nothing behind in the output.
    back = values;
    EXPECT_FALSE(UserDefault::parse("{\"a\": 1, \"b\": [] }", "mem", back));
    EXPECT_TRUE(back.empty());
}

} // namespace
