// The asset search folder and the writable folder, with name checks that keep every read
// inside the asset folder.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Resolves data-file names against the asset folder and knows the writable folder.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Sets the folder the game's data files are read from; names reported before may be
    /// reported again for the new folder.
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
    /// Reads a whole data file; nullopt when missing or unsafe (logged once per name).
    std::optional<std::string> readDataFile(const std::string& name) const;

    /// True when `name` is a plain relative path that stays inside its folder.
    static bool isSafeRelativeName(const std::string& name);

private:
    void logMissingOnce(const std::string& name) const;

    std::string m_assetRoot = ".";
    mutable std::string m_writablePath;
    mutable std::mutex m_mutex;
    mutable std::set<std::string> m_loggedUnsafe;
    mutable std::set<std::string> m_loggedMissing;
};

} // namespace engine
