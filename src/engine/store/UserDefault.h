// SPDX-License-Identifier: Apache-2.0
// The persistent key-value store: bool and int values in one file of the writable folder.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

/// Key-value store with typed values; flush() writes the file atomically.
class UserDefault {
public:
    /// Largest store file read (a real one is a few hundred bytes); a longer one is unreadable.
    static constexpr size_t kFileLimit = size_t{1} << 20;
    /// Name of the store's file in the writable folder (its temporary and set-aside copies add
    /// a suffix to it).
    static constexpr const char* kFileName = "UserDefault.json";
    /// A file that cannot be read is set aside as the copy 1 of its kind, the newest; older copies
    /// move up one, and the oldest beyond kCorruptCopies goes.
    static constexpr int kCorruptCopies = 3;
    /// The copies together stay within this; older ones that would pass it go (the newest stays).
    static constexpr size_t kCorruptCopiesLimit = kFileLimit;
    /// The path of copy `n` (1..kCorruptCopies) of the store file at `storePath`: "….corrupt.1".
    static std::string corruptCopyPath(const std::string& storePath, int n);

    /// The one store, backed by "UserDefault.json" in the writable folder (loaded on first use).
    static UserDefault& getInstance();
    /// Forgets the loaded state so the next getInstance() reads the file again (tests, restarts).
    /// The stores in folders are forgotten too.
    static void reset();
    /// A store of its own in `folder`, a path relative to the writable folder: a file of the
    /// same name with the same atomic flush, set-aside of a bad file and size limit. Loaded on
    /// first use; the folder is made by its first flush.
    static UserDefault& inFolder(const std::string& folder);
    /// Forgets the loaded store of `folder` once what it flushed is written, so that its next
    /// use reads the file again.
    static void forgetFolder(const std::string& folder);
    /// Deletes the store of `folder`: its file, a temporary left by a cut flush and every
    /// set-aside copy. False (logged) when one of them stays.
    static bool removeFolder(const std::string& folder);

    /// Reads an int; a missing key, or one stored as a bool, gives `fallback`.
    int getIntegerForKey(const char* key, int fallback = 0);
    /// Reads a bool; a missing key, or one stored as an int, gives `fallback`.
    bool getBoolForKey(const char* key, bool fallback = false);
    void setIntegerForKey(const char* key, int value);
    void setBoolForKey(const char* key, bool value);
    /// Removes a key (the next flush writes the file without it).
    void deleteValueForKey(const char* key);
    /// Writes every value to the file: temporary file, fsync, rename, fsync of the folder.
    /// Returns false (and logs) when the file could not be written; the old file then stays.
    /// Also false, writing nothing, in a run whose unreadable file could not be set aside.
    bool flush();
    /// Write-behind (off by default): flush() only hands the values to a background writer and
    /// returns true; the writer does the same atomic write, logs a failure, and a newer flush
    /// replaces one still waiting. Hosts turn it on so that a frame never waits for the disk.
    /// Turning it off writes what is queued first.
    static void setWriteBehind(bool on);
    /// Blocks until every flush so far is written (reset() and a host going away call it).
    static void waitForWrites();
    /// Tells the store which keys the game uses (its progress, record and settings). A flush
    /// whose file would pass kFileLimit, which only a foreign or damaged file leads to, drops
    /// every other key (and logs it) so that the file it writes reads again; a file still over
    /// the limit is not written. Unset, every key counts as the game's.
    static void setGameKeys(std::function<bool(const std::string& key)> isGameKey);
    /// Path of the backing file (fixed when the store is loaded).
    std::string filePath() const;
    /// True when the last flush was not written (a read-only or full folder, a failing disk, an
    /// unreadable file kept in place, a store too large): what is stored now is lost at the end
    /// of the run. A flush written behind the frame counts once the writer has tried it.
    bool lastFlushFailed() const;

    using Value = std::variant<int, bool>;
    /// Every value held, by key.
    const std::map<std::string, Value>& values() const { return m_values; }
    /// Parses the file format; on error logs `name` with the position and returns false.
    static bool parse(const std::string& text, const std::string& name, std::map<std::string, Value>& out);
    /// Serialises values in the file format.
    static std::string serialise(const std::map<std::string, Value>& values);

private:
    explicit UserDefault(std::string folder);
    void load();
    // Moves the unreadable file aside as the newest copy; false when it cannot move.
    bool setAside();
    // The file's text for a flush: the values as they are, or without the keys the game does not
    // use when they would pass the read limit. Empty when even the game's keys would pass it.
    std::string fileText();
    // Relative to the writable folder; empty for the device's own store.
    std::string m_folder;
    std::string m_path;
    std::map<std::string, Value> m_values;
    // The file could not be read nor set aside: it stays untouched for this run.
    bool m_keepFile = false;
    // Whether the last flush failed; shared with the background writer, which sets it.
    std::shared_ptr<std::atomic<bool>> m_flushFailed = std::make_shared<std::atomic<bool>>(false);
};

} // namespace engine
