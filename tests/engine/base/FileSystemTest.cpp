// SPDX-License-Identifier: Apache-2.0
// The operating system's file layer: whatever is in a file's place, a read gives the bytes or
// an error with its cause, never waits, and never holds more than the limit; the chosen layer
// is the one installed last.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "../ServiceTestSupport.h"
#include "engine/base/FileSystem.h"
#include "support/FaultyFileSystem.h"

namespace fs = std::filesystem;
using engine::FileError;

namespace {

TEST(FileSystem, ReadsGiveTheBytesOrTheErrorWithItsCause) {
    struct Case {
        const char* label;
        std::function<void(const std::string& f)> put; // puts something at the path "f"
        const char* read;                              // the path read, below the folder
        size_t limit;
        FileError error;
        const char* cause; // a piece of the cause
        std::string bytes; // on success
    };
    const Case cases[] = {
        {"a file", [](auto& f) { zbtest::writeFile(f, "abc"); }, "f", 3, FileError::None, "", "abc"},
        {"an empty file", [](auto& f) { zbtest::writeFile(f, ""); }, "f", 3, FileError::None, "", ""},
        {"nothing", [](auto&) {}, "f", 3, FileError::Missing, "No such file", ""},
        {"a link to nothing", [](auto& f) { fs::create_symlink("/nonexistent/zb", f); }, "f", 3,
         FileError::Missing, "No such file", ""},
        {"a file where a folder should be", [](auto& f) { zbtest::writeFile(f, "x"); }, "f/g", 3,
         FileError::Missing, "Not a directory", ""},
        {"a folder", [](auto& f) { fs::create_directories(f + "/inside"); }, "f", 3, FileError::NotRegular,
         "Is a directory", ""},
        // Opening a pipe for reading would wait for a writer that never comes.
        {"a pipe", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "f", 3, FileError::NotRegular,
         "pipe", ""},
        // A device that never ends.
        {"a link to /dev/zero", [](auto& f) { fs::create_symlink("/dev/zero", f); }, "f", 3,
         FileError::NotRegular, "character device", ""},
        {"one byte over the limit", [](auto& f) { zbtest::writeFile(f, "abcd"); }, "f", 3,
         FileError::TooLarge, "File too large", ""},
        // The system says 0 bytes for files under /proc: the read itself stops at the limit.
        {"a file longer than its size says", [](auto& f) { fs::create_symlink("/proc/self/maps", f); }, "f",
         16, FileError::TooLarge, "more than 16 bytes", ""},
    };
    engine::PosixFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        zbtest::TempDir dir;
        c.put(dir.file("f"));
        const std::string path = dir.file(c.read);
        engine::FileRead read = files.read(path, c.limit);
        EXPECT_EQ(read.status.error, c.error) << read.status.cause;
        EXPECT_NE(read.status.cause.find(c.cause), std::string::npos) << read.status.cause;
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(files.stat(path).error, c.error == FileError::TooLarge ? FileError::None : c.error);
    }
}

TEST(FileSystem, WritesRenamesAndRemovesReportTheirCause) {
    zbtest::TempDir dir;
    engine::PosixFileSystem files;
    const std::string a = dir.file("a"), b = dir.file("b");
    ASSERT_TRUE(files.write(a, std::string("x\0y", 3)).ok());
    ASSERT_TRUE(files.rename(a, b).ok());
    EXPECT_EQ(files.read(b, 10).bytes, std::string("x\0y", 3));
    EXPECT_EQ(files.stat(a).error, FileError::Missing);
    EXPECT_TRUE(files.syncFolder(dir.path().string()).ok());
    EXPECT_TRUE(files.remove(b).ok());
    EXPECT_EQ(files.remove(b).error, FileError::Missing);

    fs::create_directories(dir.file("folder/inside"));
    engine::FileStatus intoFolder = files.write(dir.file("folder"), "x");
    EXPECT_EQ(intoFolder.error, FileError::Failed);
    EXPECT_NE(intoFolder.cause.find("Is a directory"), std::string::npos) << intoFolder.cause;
    EXPECT_EQ(files.rename(dir.file("nothing"), b).error, FileError::Missing);
}

// A folder is made with the folders above it; one already there is fine, a file in its place
// or above it is not.
TEST(FileSystem, FoldersAreMadeWithTheFoldersAboveThem) {
    zbtest::TempDir dir;
    engine::PosixFileSystem files;
    EXPECT_TRUE(files.makeFolder(dir.file("a/b/c")).ok());
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    EXPECT_TRUE(files.makeFolder(dir.file("a/b")).ok()) << "a folder already there";
    ASSERT_TRUE(files.write(dir.file("a/file"), "x").ok());
    EXPECT_EQ(files.makeFolder(dir.file("a/file")).error, FileError::NotRegular);
    engine::FileStatus under = files.makeFolder(dir.file("a/file/d"));
    EXPECT_FALSE(under.ok());
    EXPECT_FALSE(under.cause.empty());
}

TEST(FileSystem, TheLayerInstalledLastIsUsedUntilItsScopeEnds) {
    zbtest::TempDir dir;
    zbtest::writeFile(dir.file("a"), "abc");
    engine::FileSystem& system = engine::fileSystem();
    {
        zbtest::FaultyFileSystem outer;
        outer.failReads("/a");
        engine::ScopedFileSystem outerScope(outer);
        EXPECT_EQ(&engine::fileSystem(), &outer);
        EXPECT_EQ(engine::fileSystem().read(dir.file("a"), 10).status.cause, "Input/output error");
        {
            zbtest::FaultyFileSystem inner;
            engine::ScopedFileSystem innerScope(inner);
            EXPECT_EQ(engine::fileSystem().read(dir.file("a"), 10).bytes, "abc");
        }
        EXPECT_EQ(&engine::fileSystem(), &outer);
    }
    EXPECT_EQ(&engine::fileSystem(), &system);
    EXPECT_EQ(engine::fileSystem().read(dir.file("a"), 10).bytes, "abc");
}

} // namespace
