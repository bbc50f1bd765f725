// SPDX-License-Identifier: Apache-2.0
// A file layer for tests: the operating system's files, except that chosen files fail the way a
// worn or confused disk makes them fail. Installed with engine::ScopedFileSystem.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FileSystem.h"

namespace zbtest {

class FaultyFileSystem : public engine::FileSystem {
public:
    /// Reads of files whose path ends with `name` fail with an I/O error.
    void failReads(const std::string& name) { add(m_failReads, name); }
    /// Renames of files whose path ends with `name` fail (a read-only or broken folder).
    void failRenamesFrom(const std::string& name) { add(m_failRenames, name); }
    /// Writes of files whose path ends with `name` fail with `error`: EROFS for a read-only
    /// folder, ENOSPC for a full one.
    void failWrites(const std::string& name, int error) {
        std::lock_guard lock(m_mutex);
        m_failWrites.emplace_back(name, error);
    }
    /// The next write of any file (or, with `passing`, the one after that many more) stops
    /// after `bytes` bytes, and the process ends at once, as if the power failed there (run it
    /// in a child process).
    void cutPowerDuringNextWrite(size_t bytes, int passing = 0) {
        std::lock_guard lock(m_mutex);
        m_cutAfter = bytes;
        m_writesBeforeCut = passing;
    }
    /// Every path read so far, in order.
    std::vector<std::string> readPaths() const {
        std::lock_guard lock(m_mutex);
        return m_readPaths;
    }

    engine::FileStatus stat(const std::string& path) override { return m_real.stat(path); }
    engine::FileRead read(const std::string& path, size_t limit) override {
        {
            std::lock_guard lock(m_mutex);
            m_readPaths.push_back(path);
        }
        if (matches(m_failReads, path)) return {ioError(), {}};
        return m_real.read(path, limit);
    }
    engine::FileStatus write(const std::string& path, const std::string& bytes) override {
        if (int error = writeError(path)) return {engine::FileError::Failed, std::strerror(error)};
        if (std::optional<size_t> cut = takeCut()) {
            m_real.write(path, bytes.substr(0, std::min(*cut, bytes.size())));
            ::_exit(0);
        }
        return m_real.write(path, bytes);
    }
    engine::FileStatus rename(const std::string& from, const std::string& to) override {
        if (matches(m_failRenames, from)) return {engine::FileError::Failed, std::strerror(EROFS)};
        return m_real.rename(from, to);
    }
    engine::FileStatus remove(const std::string& path) override { return m_real.remove(path); }
    engine::FileStatus syncFolder(const std::string& path) override { return m_real.syncFolder(path); }
    engine::FileStatus makeFolder(const std::string& path) override { return m_real.makeFolder(path); }

    static engine::FileStatus ioError() { return {engine::FileError::Failed, std::strerror(EIO)}; }

private:
    static bool endsWith(const std::string& path, const std::string& name) {
        return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
    }
    void add(std::vector<std::string>& names, const std::string& name) {
        std::lock_guard lock(m_mutex);
        names.push_back(name);
    }
    bool matches(const std::vector<std::string>& names, const std::string& path) const {
        std::lock_guard lock(m_mutex);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return endsWith(path, n); });
    }
    int writeError(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        for (const auto& [name, error] : m_failWrites)
            if (endsWith(path, name)) return error;
        return 0;
    }
    // How many bytes reach the disk when this write is the one the power cut stops (once).
    std::optional<size_t> takeCut() {
        std::lock_guard lock(m_mutex);
        if (m_cutAfter && m_writesBeforeCut > 0) {
            --m_writesBeforeCut;
            return std::nullopt;
        }
        return std::exchange(m_cutAfter, std::nullopt);
    }

    engine::PosixFileSystem m_real;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_failReads, m_failRenames, m_readPaths;
    std::vector<std::pair<std::string, int>> m_failWrites;
    std::optional<size_t> m_cutAfter;
    int m_writesBeforeCut = 0;
};

} // namespace zbtest
