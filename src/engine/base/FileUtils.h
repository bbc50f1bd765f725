// SPDX-License-Identifier: Apache-2.0
// The asset search folder and the writable folder, with name checks that keep every read
// inside the asset folder. Data files are read through the file layer (FileSystem.h).
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct FileStatus;

/// Resolves data-file names against the asset folder and knows the writable folder.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Largest data file read (the largest the game ships is far smaller): a longer one counts
    /// as missing.
    static constexpr size_t kDataFileLimit = size_t{64} << 20;

    /// Sets the folder the game's data files are read from; names reported before may be
    /// reported again for the new folder. "" hands the bare names to the file layer (a host
    /// that serves its packaged assets by name).
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return m_assetRoot; }

    /// Sets the folder the store and the share picture are written to (created if missing).
    void setWritablePath(const std::string& dir);
    /// The writable folder, ending with '/'; when never set, a new folder under the system temp
    /// dir.
    std::string getWritablePath() const;

    /// Full path of a data file, or "" when the name is unsafe (absolute, "..", NUL, backslash)
    /// or no such file exists. Unsafe names are logged once.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when the data file exists in the asset folder.
    bool isFileExist(const std::string& name) const;
    /// Reads a whole data file; nullopt when the name is unsafe, or the file is missing, cannot
    /// be read, is no regular file or is larger than kDataFileLimit (logged once per name, with
    /// the cause).
    std::optional<std::string> readDataFile(const std::string& name) const;

    /// True when `name` is a plain relative path that stays inside its folder.
    static bool isSafeRelativeName(const std::string& name);

private:
    std::string pathOf(const std::string& name) const;
    // True for a safe name; logs an unsafe one once.
    bool checkSafe(const std::string& name) const;
    void logMissingOnce(const std::string& name, const FileStatus& status) const;

    std::string m_assetRoot = ".";
    mutable std::string m_writablePath;
    mutable std::mutex m_mutex;
    mutable std::set<std::string> m_loggedUnsafe;
    mutable std::set<std::string> m_loggedMissing;
};

} // namespace engine
