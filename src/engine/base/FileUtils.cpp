// SPDX-License-Identifier: Apache-2.0
// Data-file lookup inside the asset folder and the writable folder's location.
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <system_error>

#include "engine/base/FileSystem.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// Lets callers append a name directly: "data" becomes "data/", "data/" stays as it is, and an
// empty string becomes "./" rather than "/", which would be the root folder.
std::string withTrailingSlash(std::string dir) {
    if (dir.empty()) dir = ".";
    if (dir.back() != '/') dir += '/';
    return dir;
}

// A fresh private folder under the system temp dir, for runs that never chose one.
std::string makeTempWritableFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zumbalo-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so afterwards pattern holds the name of the
    // folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        log("FileUtils: cannot create a writable folder under '%s'", base.c_str());
        // Falls back to the temp folder itself, which is shared with other programs and runs.
        return withTrailingSlash(base.string());
    }
    return withTrailingSlash(pattern);
}
} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    std::lock_guard lock(m_mutex);
    m_assetRoot = dir;
    // A new folder holds other files: names already reported may be worth reporting again.
    m_loggedUnsafe.clear();
    m_loggedMissing.clear();
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string path = withTrailingSlash(dir);
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) log("FileUtils: cannot create the writable folder '%s': %s", path.c_str(), ec.message().c_str());
    // Taken only now, so that creating folders and logging do not hold up other threads. The path
    // is stored even when creation failed.
    std::lock_guard lock(m_mutex);
    m_writablePath = path;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(m_mutex);
    // Created on the first request and then kept, so later calls get the same folder. Holding the
    // lock meanwhile stops two threads from making one each.
    if (m_writablePath.empty()) m_writablePath = makeTempWritableFolder();
    return m_writablePath;
}

// Accepts only names that cannot climb out of the folder they are joined to: not empty, not
// absolute, without backslash or NUL, and with no ".." component.
bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole components, so "a/../b" is refused while "a..b" and "..." pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::pathOf(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_assetRoot.empty() ? name : withTrailingSlash(m_assetRoot) + name;
}

bool FileUtils::checkSafe(const std::string& name) const {
    if (isSafeRelativeName(name)) return true;
    bool first;
    {
        std::lock_guard lock(m_mutex);
        // insert reports true only for a new name, which limits the log to one line per name until
        // setAssetRoot clears the set. The lock ends with this block, before logging.
        first = m_loggedUnsafe.insert(name).second;
    }
    // NUL would cut the printed name short; the log shows what precedes it.
    if (first) log("FileUtils: refusing unsafe data-file name '%s'", name.c_str());
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!checkSafe(name)) return "";
    std::string path = pathOf(name);
    // A folder at the path, or a failed check, gives "" just like a missing file.
    return fileSystem().stat(path).ok() ? path : "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readDataFile(const std::string& name) const {
    // Checked first, so an unsafe name never reaches the file layer.
    if (!checkSafe(name)) return std::nullopt;
    FileRead read = fileSystem().read(pathOf(name), kDataFileLimit);
    // The move hands the bytes over without copying them; a member of a local is not moved
    // implicitly.
    if (read.status.ok()) return std::move(read.bytes);
    logMissingOnce(name, read.status);
    return std::nullopt;
}

void FileUtils::logMissingOnce(const std::string& name, const FileStatus& status) const {
    bool first;
    {
        std::lock_guard lock(m_mutex);
        // The name alone is the key, so a second failure of the same file stays silent even if its
        // cause differs.
        first = m_loggedMissing.insert(name).second;
    }
    if (!first) return;
    // A file that cannot be read counts as missing; the line says why when it is there.
    if (status.error == FileError::Missing)
        log("FileUtils: missing data file '%s'", name.c_str());
    else
        log("FileUtils: missing data file '%s': %s", name.c_str(), status.cause.c_str());
}

} // namespace engine
