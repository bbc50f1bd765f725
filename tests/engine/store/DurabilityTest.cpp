// SPDX-License-Identifier: Apache-2.0
// The store survives a process killed at any moment: a writer child flushes ever-increasing
// states and is killed (SIGKILL) after a random short delay, hundreds of times; after every
// kill the file reads back as one whole state, never older than the last one seen, never
// empty, never a mix of two.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <thread>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "../ServiceTestSupport.h"
#include "support/FaultyFileSystem.h"

using engine::UserDefault;

namespace {

// One state: every key derives from `step`, so a file mixing two states shows it.
void writeState(UserDefault& store, int step) {
    store.setIntegerForKey("step", step);
    store.setIntegerForKey("twice", 2 * step);
    store.setIntegerForKey("negated", -step);
    store.setBoolForKey("odd", step % 2 == 1);
    for (int k = 0; k < 8; ++k)
        store.setIntegerForKey(("pad" + std::to_string(k)).c_str(), step + k);
}

// Reads the file as it is on disk; the step it holds, or a message when it is not one whole state.
int readState(const std::string& path, std::string* broken) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return *broken = "the store file is missing", -1;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return *broken = "the store file is empty", -1;
    std::map<std::string, UserDefault::Value> v;
    if (!UserDefault::parse(text, path, v)) return *broken = "the store file does not parse:\n" + text, -1;
    auto num = [&](const std::string& key) {
        auto it = v.find(key);
        return it != v.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                        : INT32_MIN;
    };
    const int step = num("step");
    bool whole = v.size() == 12 && num("twice") == 2 * step && num("negated") == -step &&
                 std::holds_alternative<bool>(v["odd"]) && std::get<bool>(v["odd"]) == (step % 2 == 1);
    for (int k = 0; k < 8; ++k)
        whole = whole && num("pad" + std::to_string(k)) == step + k;
    if (!whole) return *broken = "the store file mixes states:\n" + text, -1;
    return step;
}

TEST(StoreDurability, KilledWritersLeaveAWholeStateThatNeverGoesBack) {
    zbtest::TempDir dir;
    engine::FileUtils::getInstance().setWritablePath(dir.path().string());
    engine::setLogEcho(false);
    UserDefault::reset();
    writeState(UserDefault::getInstance(), 0);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    const std::string path = UserDefault::getInstance().filePath();

    std::mt19937 random(20261223);
    constexpr int kKills = 400;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0, last = 0, advanced = 0, midFlush = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: reload what the last one left (dropping its temporary file), go on.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            UserDefault::reset();
            UserDefault& store = UserDefault::getInstance();
            for (int step = store.getIntegerForKey("step", 0) + 1;; ++step) {
                writeState(store, step);
                store.flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // A temporary file left behind: this kill cut a flush short.
        midFlush += std::ifstream(path + ".tmp").is_open();
        std::string broken;
        int step = readState(path, &broken);
        ASSERT_GE(step, 0) << "after kill " << kills + 1 << ": " << broken;
        ASSERT_GE(step, last) << "after kill " << kills + 1 << " the store went back";
        advanced += step > last;
        last = step;
    }
    // The store loads what the file holds, leftovers of interrupted flushes aside.
    UserDefault::reset();
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("step", -1), last);
    UserDefault::reset();
    engine::setLogEcho(true);
    std::printf("store durability: %d kills, %d in the middle of a flush, %d after the writer got further, "
                "last step %d\n",
                kills, midFlush, advanced, last);
    EXPECT_GE(kills, 300);
    EXPECT_GT(midFlush, kills / 20);
    EXPECT_GT(advanced, kills / 10);
}

} // namespace

// A power cut at any byte of a flush leaves exactly the state flushed before it. A writer that
// wrote the store file in place, rather than beside it and then renamed, fails this at once.
TEST(StoreDurability, APowerCutAtAnyByteOfAFlushLeavesTheEarlierState) {
    zbtest::TempDir dir;
    engine::FileUtils::getInstance().setWritablePath(dir.path().string());
    engine::setLogEcho(false);
    UserDefault::reset();
    writeState(UserDefault::getInstance(), 7);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    const std::string path = UserDefault::getInstance().filePath();
    const size_t size = std::filesystem::file_size(path);

    for (size_t cut : {size_t{0}, size_t{1}, size / 2, size - 1, size + 10}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zbtest::FaultyFileSystem faulty;
            engine::ScopedFileSystem layer(faulty);
            UserDefault::reset();
            writeState(UserDefault::getInstance(), 8);
            faulty.cutPowerDuringNextWrite(cut);
            UserDefault::getInstance().flush();
            ::_exit(3); // not reached: the cut ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the write did not stop at byte " << cut;
        std::string broken;
        EXPECT_EQ(readState(path, &broken), 7) << "cut at byte " << cut << ": " << broken;
    }
    engine::setLogEcho(true);
}
