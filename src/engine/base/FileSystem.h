// SPDX-License-Identifier: Apache-2.0
// The one file layer: every read and write of the store and of the data files goes through it,
// so a platform can serve files from elsewhere (a host's packaged assets, a browser's storage)
// and tests can make chosen files fail the way a worn or confused disk does.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Why a file operation gave nothing.
enum class FileError {
    None,       ///< it worked
    Missing,    ///< nothing is at the path
    NotRegular, ///< a folder, a device, a pipe or a socket is in the file's place
    TooLarge,   ///< the file holds more than the reader's limit
    Failed,     ///< the system refused or failed (permission, I/O error, full disk, ...)
};

/// The outcome of one operation: ok, or the error and its cause in words (the OS error text).
struct FileStatus {
    FileError error = FileError::None;
    std::string cause;
    bool ok() const { return error == FileError::None; }
};

/// A whole file's bytes, or why there are none.
struct FileRead {
    FileStatus status;
    std::string bytes;
};

/// Byte-oriented access to named files. Paths are what the engine builds: the asset folder
/// joined with a data file's name (the bare name when the asset folder is ""), or the writable
/// folder joined with the store's file name. Implementations are called from the game thread
/// and from the store's background writer.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// Ok when a regular file is at `path`; else Missing, NotRegular or Failed.
    virtual FileStatus stat(const std::string& path) = 0;
    /// The whole regular file at `path` when it holds at most `limit` bytes. The kind and size
    /// are checked before reading, and the read stops after `limit` + 1 bytes, so a file that
    /// grows while read is TooLarge, never memory without bound.
    virtual FileRead read(const std::string& path, size_t limit) = 0;
    /// Creates or replaces the file at `path` with `bytes`, durable (synced) before it returns.
    virtual FileStatus write(const std::string& path, const std::string& bytes) = 0;
    /// Renames `from` to `to`, replacing `to` in one step.
    virtual FileStatus rename(const std::string& from, const std::string& to) = 0;
    /// Removes the file at `path` (Missing when there was none).
    virtual FileStatus remove(const std::string& path) = 0;
    /// Makes the entries of the folder at `path` durable (a rename into it).
    virtual FileStatus syncFolder(const std::string& path) = 0;
    /// Creates the folder at `path` and any missing folder above it, each durable in its parent
    /// before it returns; ok when it is there already.
    virtual FileStatus makeFolder(const std::string& path) = 0;
};

/// The operating system's files, through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    FileStatus stat(const std::string& path) override;
    FileRead read(const std::string& path, size_t limit) override;
    FileStatus write(const std::string& path, const std::string& bytes) override;
    FileStatus rename(const std::string& from, const std::string& to) override;
    FileStatus remove(const std::string& path) override;
    FileStatus syncFolder(const std::string& path) override;
    FileStatus makeFolder(const std::string& path) override;
};

/// The file layer in use: the one installed last, else the operating system's.
FileSystem& fileSystem();
/// Installs `layer` for the whole process; nullptr puts the operating system's back. The layer
/// must outlive its use, the store's background writer included.
void setFileSystem(FileSystem* layer);

/// Installs a file layer while in scope and puts the earlier one back at the end (tests; wait
/// for the store's background writes before it ends).
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& layer);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    FileSystem* m_earlier;
};

} // namespace engine
