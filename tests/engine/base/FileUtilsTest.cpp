// SPDX-License-Identifier: Apache-2.0
// Data-file names: the unsafe ones are refused, missing files are reported once, reads are exact.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "../ServiceTestSupport.h"
#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "support/FaultyFileSystem.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using zbtest::anyLineHas;

namespace {

// Checks name vetting, lookup, whole-file reads and the writable path against a real folder tree
// built anew for each test. SetUp fills the tree and points the shared FileUtils instance at its
// "root" folder; the tests reach that instance through files() and look at the log lines caught by
// m_trace. The instance outlives a test, so TearDown moves its root back to "." while m_assets
// still exists. secret.txt lies one level above the root, so "../secret.txt" names a real file and
// an empty answer for it cannot mean that the file is absent.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_assets.path() / "root/sub");
        zbtest::writeFile(m_assets.file("secret.txt"), "outside");
        zbtest::writeFile(m_assets.file("root/a.png"), "A");
        zbtest::writeFile(m_assets.file("root/sub/b.plist"), "B");
        zbtest::writeFile(m_assets.file("root/..dots"), "D");
        files().setAssetRoot(m_assets.file("root"));
    }
    void TearDown() override { files().setAssetRoot("."); }
    static FileUtils& files() { return FileUtils::getInstance(); }

    zbtest::TempDir m_assets;
    zbtest::TraceRecorder m_trace;
};

TEST_F(FileUtilsTest, RefusesUnsafeNamesOncePerName) {
    // The last name needs its explicit length of 10: five characters of "a.png", the NUL and four
    // of ".txt". Built from the bare literal it would stop at the NUL and become "a.png", which
    // exists and is accepted.
    const std::string unsafe[] = {
        "",
        "/etc/passwd",
        "/",
        "..",
        "../secret.txt",
        "sub/../../secret.txt",
        "sub/..",
        "sub/../a.png", // stays inside, but any ".." is refused
        "..\\secret.txt",
        "sub\\b.plist",
        std::string("a.png\0.txt", 10),
    };
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(FileUtils::isSafeRelativeName(name));
        m_trace.clear();
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_FALSE(files().readDataFile(name).has_value());
        // One line for the first of the three calls, none for the others, and no "missing" line.
        std::vector<std::string> logs = m_trace.logs();
        // Fatal on a mismatch, because logs[0] below would read past the end of an empty vector.
        ASSERT_EQ(logs.size(), 1u) << testing::PrintToString(logs);
        // With start position 0, rfind can match only at index 0, which makes this a prefix test.
        EXPECT_EQ(logs[0].rfind("FileUtils: refusing unsafe data-file name '", 0), 0u) << logs[0];
    }
}

TEST_F(FileUtilsTest, FindsSafeNamesInsideTheRoot) {
    const std::pair<std::string, std::string> found[] = {
        {"a.png", "A"},        {"sub/b.plist", "B"}, {"./a.png", "A"},
        {"sub//b.plist", "B"}, {"..dots", "D"}, // dots inside a component are an ordinary name
    };
    for (const auto& [name, content] : found) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FileUtils::isSafeRelativeName(name));
        // The name is appended as written, not normalised: "./a.png" gives the root followed by
        // "/./a.png".
        EXPECT_EQ(files().fullPathForFilename(name), m_assets.file("root") + "/" + name);
        EXPECT_TRUE(files().isFileExist(name));
        EXPECT_EQ(files().readDataFile(name), content);
    }
    EXPECT_TRUE(m_trace.logs().empty());
}

// A data file that cannot be read, whatever is in its place, is a missing one: no bytes, one
// log line with the cause, and a second read says nothing more.
TEST_F(FileUtilsTest, FilesThatCannotBeReadAreMissingAndReportedOnceWithTheCause) {
    zbtest::FaultyFileSystem faulty;
    // Declared after faulty, so its scope ends first and the installed layer is gone before the
    // object behind it is destroyed.
    engine::ScopedFileSystem layer(faulty);
    const std::string root = m_assets.file("root") + "/";
    zbtest::writeFile(root + "worn.png", "\x89PNG");
    faulty.failReads("/worn.png");
    ASSERT_EQ(::mkfifo((root + "pipe.plist").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root + "endless.json");
    zbtest::writeFile(root + "huge.atlas", "");
    // One byte over the limit of 67108864 is the smallest size that must be refused, hence
    // 67108865 in the expected line.
    fs::resize_file(root + "huge.atlas", FileUtils::kDataFileLimit + 1); // sparse: no disk used
    const std::pair<std::string, std::string> cases[] = {
        {"nothing.png", "FileUtils: missing data file 'nothing.png'"},
        {"sub", "FileUtils: missing data file 'sub': Is a directory"},
        {"worn.png", "FileUtils: missing data file 'worn.png': Input/output error"},
        {"pipe.plist", "FileUtils: missing data file 'pipe.plist': not a regular file but a pipe"},
        {"endless.json",
         "FileUtils: missing data file 'endless.json': not a regular file but a character device"},
        {"huge.atlas",
         "FileUtils: missing data file 'huge.atlas': File too large: 67108865 bytes, the limit is "
         "67108864"},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        m_trace.clear();
        EXPECT_FALSE(files().readDataFile(name).has_value());
        EXPECT_FALSE(files().readDataFile(name).has_value());
        // Comparing the whole vector checks the text and also that the second read added no line.
        EXPECT_EQ(m_trace.logs(), std::vector<std::string>{line});
    }
    // Only a regular file is a data file to look up; looking up logs nothing.
    m_trace.clear();
    // worn.png and huge.atlas are not in this list: both are regular files, and their trouble
    // shows up in the read.
    for (const char* name : {"nothing.png", "sub", "pipe.plist", "endless.json"})
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
    EXPECT_TRUE(m_trace.logs().empty());
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
    // The length 9 keeps the NUL in the middle. The CR LF pair, the NUL and the 0x1A would show up
    // a read that translates line ends or stops early.
    std::string bytes("\x89PNG\r\n\0\x1a\xff", 9);
    bytes += std::string(100000, 'x');
    zbtest::writeFile(m_assets.file("root/big.bin"), bytes);
    EXPECT_EQ(files().readDataFile("big.bin"), bytes);
    zbtest::writeFile(m_assets.file("root/empty.txt"), "");
    // An empty file gives a present but empty string, which is not equal to the nullopt of a
    // missing file.
    EXPECT_EQ(files().readDataFile("empty.txt"), std::string());
}

TEST_F(FileUtilsTest, TheWritablePathIsCreatedAndEndsWithASlash) {
    const std::string dir = m_assets.file("data/nested");
    files().setWritablePath(dir);
    EXPECT_EQ(files().getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    // The folder now exists and the slash is already there: neither may cause an error line or a
    // doubled slash.
    files().setWritablePath(dir + "/");
    EXPECT_EQ(files().getWritablePath(), dir + "/");
    EXPECT_TRUE(m_trace.logs().empty());
}

} // namespace
