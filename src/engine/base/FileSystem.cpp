// SPDX-License-Identifier: Apache-2.0
// The operating system's file layer and the process-wide choice of layer.
#include "engine/base/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Implements file access on POSIX calls and turns each failure into a status holding an error kind
// and a readable cause. Reading checks the path, opens it, checks the open descriptor again and
// then reads up to the caller's limit. Writing reports success only after the data is synced and
// the descriptor closed, while creating a folder also syncs its parent. Callers reach a layer
// through one atomic pointer, which can be swapped for a scope and falls back to the POSIX layer
// when null.
FileStatus failure(FileError error, std::string cause) {
    return {error, std::move(cause)};
}

// The status for a failed call, from its errno.
FileStatus fromErrno(int err) {
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist there: that counts
    // as missing too.
    FileError error = err == ENOENT || err == ENOTDIR ? FileError::Missing : FileError::Failed;
    return failure(error, std::strerror(err));
}

// What is in a regular file's place, in words.
std::string describeKind(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISCHR(mode)) return "not a regular file but a character device";
    if (S_ISBLK(mode)) return "not a regular file but a block device";
    if (S_ISFIFO(mode)) return "not a regular file but a pipe";
    if (S_ISSOCK(mode)) return "not a regular file but a socket";
    return "not a regular file";
}

// With `atLeast`, `size` is only a lower bound, for a read that stopped before the end of the
// file.
FileStatus tooLarge(unsigned long long size, size_t limit, bool atLeast) {
    return failure(FileError::TooLarge, std::string(std::strerror(EFBIG)) + ": " +
                                            (atLeast ? "more than " : "") + std::to_string(size) +
                                            " bytes, the limit is " + std::to_string(limit));
}

// Checks what is at `path` without opening it (opening a pipe would wait for a writer).
FileStatus statRegular(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) return fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return failure(FileError::NotRegular, describeKind(st.st_mode));
    return {};
}

// Owns one descriptor, which may be negative after a failed open. Copying is deleted because two
// owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the close's own error (a write may fail only there).
    int close() {
        int rc = ::close(m_fd);
        // Cleared even if the close failed, so the destructor cannot close a number the system may
        // have handed out again.
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

std::atomic<FileSystem*> g_installed{nullptr};

} // namespace

FileStatus PosixFileSystem::stat(const std::string& path) {
    struct stat st;
    return statRegular(path, st);
}

FileRead PosixFileSystem::read(const std::string& path, size_t limit) {
    FileRead out;
    struct stat st;
    if (out.status = statRegular(path, st); !out.status.ok()) return out;
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        out.status = tooLarge(static_cast<unsigned long long>(st.st_size), limit, false);
        return out;
    }
    // O_NONBLOCK: should a pipe take the file's place after the check, open does not wait.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        out.status = fromErrno(errno);
        return out;
    }
    // The path may name something else since the first check; the descriptor describes what will
    // really be read.
    if (::fstat(fd.get(), &st) != 0) {
        out.status = fromErrno(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = failure(FileError::NotRegular, describeKind(st.st_mode));
        return out;
    }
    // Sizes the system reports can be wrong (files under /proc say 0): read to the end, but
    // never more than one byte past the limit.
    std::string& bytes = out.bytes;
    size_t used = 0;
    // The spare byte lets the end show up without growing: a file of 10000 bytes gets a buffer of
    // 10001, and the next read returns 0. A reported size of 0 still starts with 4096, or limit +
    // 1 if that is smaller.
    bytes.resize(std::min(limit + 1, std::max<size_t>(static_cast<size_t>(st.st_size) + 1, 4096)));
    for (;;) {
        if (used == bytes.size()) {
            // Only a buffer of limit + 1 bytes can fill past the limit. With a limit of 5000 and a
            // reported size of 0, the buffer grows from 4096 to 5001; filling that proves the file
            // too large.
            if (used > limit) {
                bytes.clear();
                out.status = tooLarge(limit, limit, true);
                return out;
            }
            bytes.resize(std::min(limit + 1, used * 2));
        }
        ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            out.status = failure(FileError::Failed, std::strerror(errno));
            bytes.clear();
            return out;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    return out;
}

FileStatus PosixFileSystem::write(const std::string& path, const std::string& bytes) {
    // O_TRUNC empties an existing file at open, so a failure further down can leave it with
    // partial content.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fromErrno(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(FileError::Failed, std::strerror(errno));
        }
        // A write may accept fewer bytes than asked; the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return failure(FileError::Failed, std::strerror(errno));
    if (fd.close() != 0) return failure(FileError::Failed, std::strerror(errno));
    return {};
}

FileStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return fromErrno(errno);
    return {};
}

FileStatus PosixFileSystem::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return fromErrno(errno);
    return {};
}

FileStatus PosixFileSystem::syncFolder(const std::string& path) {
    // Syncing a folder makes its entries durable, such as a file just created or renamed in it.
    // Anything but a folder fails to open with ENOTDIR.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return fromErrno(errno);
    if (::fsync(fd.get()) != 0) return failure(FileError::Failed, std::strerror(errno));
    return {};
}

FileStatus PosixFileSystem::makeFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FileStatus{} : failure(FileError::NotRegular, describeKind(st.st_mode));
    size_t slash = path.find_last_of('/');
    // "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".".
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Missing ancestors are made first, outermost first; the recursion ends at an existing folder,
    // "." or "/".
    if (parent != path && parent != "." && parent != "/") {
        if (FileStatus above = makeFolder(parent); !above.ok()) return above;
    }
    // EEXIST is accepted because another process may have made the folder since the stat, and for
    // "a/b/" the recursive call has just made "a/b".
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return fromErrno(errno);
    // The new folder's entry survives a power cut only once its parent is synced.
    return syncFolder(parent);
}

FileSystem& fileSystem() {
    static PosixFileSystem posix;
    // The installed layer is only borrowed: it must outlive its use here.
    FileSystem* installed = g_installed.load();
    return installed ? *installed : posix;
}

void setFileSystem(FileSystem* layer) {
    g_installed.store(layer);
}

// The exchange installs the new layer and fetches the earlier one in a single step. Nested scopes
// must end in reverse order, as local objects do, for each to restore the right layer.
ScopedFileSystem::ScopedFileSystem(FileSystem& layer) : m_earlier(g_installed.exchange(&layer)) {}

ScopedFileSystem::~ScopedFileSystem() {
    g_installed.store(m_earlier);
}

} // namespace engine
