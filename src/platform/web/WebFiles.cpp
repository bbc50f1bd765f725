// SPDX-License-Identifier: Apache-2.0
#include "platform/web/WebFiles.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <utility>

// clang-format off
// A fetched data file's size in bytes, -1 when the page has none of that name.
EM_JS(int, zb_data_file_size, (const char* name), {
    const bytes = Module.zbHost.files.get(UTF8ToString(name));
    return bytes ? bytes.length : -1;
});
// A data file "<code>/<name>" that is not here yet: its language's voices are fetched (once).
EM_JS(void, zb_want_language, (const char* code), {
    Module.zbHost.voices.want(UTF8ToString(code));
});
EM_JS(void, zb_data_file_copy, (const char* name, unsigned char* into), {
    HEAPU8.set(Module.zbHost.files.get(UTF8ToString(name)), into);
});
// A kept file from the browser's storage: its size (-1 when there is none); the bytes are held
// for zb_storage_take.
EM_JS(int, zb_storage_read, (const char* name), {
    const bytes = Module.zbHost.storage.read(UTF8ToString(name));
    Module.zbStorageTaken = bytes;
    return bytes ? bytes.length : -1;
});
EM_JS(void, zb_storage_take, (unsigned char* into), {
    HEAPU8.set(Module.zbStorageTaken, into);
    Module.zbStorageTaken = null;
});
// 1 when the browser's storage took the change, 0 when it refused it (full, or a private window).
EM_JS(int, zb_storage_write, (const char* name, const unsigned char* bytes, int size), {
    if (bytes) return Module.zbHost.storage.write(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
    return Module.zbHost.storage.remove(UTF8ToString(name)) ? 1 : 0;
});
// clang-format on

namespace web {
namespace {

engine::FileStatus missing() {
    return {engine::FileError::Missing, std::strerror(ENOENT)};
}

} // namespace

WebFileSystem::WebFileSystem(std::string writable, std::string kept)
    : m_writable(std::move(writable)), m_kept(std::move(kept)) {}

std::string WebFileSystem::writableName(const std::string& path) const {
    // The path must be longer than the folder: with "/w/", the path "/w/a" gives "a", but "/w/"
    // itself gives "" and counts as a data file.
    if (path.size() <= m_writable.size() || path.compare(0, m_writable.size(), m_writable) != 0) return "";
    return path.substr(m_writable.size());
}

int WebFileSystem::dataFileSize(const std::string& path) {
    int size = zb_data_file_size(path.c_str());
    size_t slash = path.find('/');
    // Only a first folder with a name counts: "fr/a" asks for "fr", while "a" and "/a" ask for
    // nothing. The size returned is still -1, so the caller has to try again later.
    if (size < 0 && slash != std::string::npos && slash > 0) zb_want_language(path.substr(0, slash).c_str());
    return size;
}

bool WebFileSystem::isKept(const std::string& name) const {
    // The device's store and each child's (in the folder "children/<slot>") alike.
    size_t slash = name.find_last_of('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.compare(base, m_kept.size(), m_kept) == 0;
}

// The pointer leads into m_files and holds until that entry is erased or changed; adding other
// files does not move it.
const std::string* WebFileSystem::written(const std::string& name) {
    auto it = m_files.find(name);
    if (it != m_files.end()) return &it->second;
    if (!isKept(name) || m_askedStorage[name]) return nullptr;
    // Marked before the answer is known, so a file that storage lacks is not asked for again.
    m_askedStorage[name] = true;
    int size = zb_storage_read(name.c_str());
    if (size < 0) return nullptr;
    std::string bytes(static_cast<size_t>(size), '\0');
    zb_storage_take(reinterpret_cast<unsigned char*>(bytes.data()));
    return &(m_files[name] = std::move(bytes));
}

bool WebFileSystem::store(const std::string& name, const std::string* bytes) {
    if (!isKept(name)) return true;
    m_askedStorage[name] = true;
    if (bytes)
        return zb_storage_write(name.c_str(), reinterpret_cast<const unsigned char*>(bytes->data()),
                                static_cast<int>(bytes->size())) != 0;
    return zb_storage_write(name.c_str(), nullptr, 0) != 0;
}

engine::FileStatus WebFileSystem::refused() {
    return {engine::FileError::Failed, "the browser's storage refused it"};
}

engine::FileStatus WebFileSystem::stat(const std::string& path) {
    std::string name = writableName(path);
    if (!name.empty()) return written(name) ? engine::FileStatus{} : missing();
    return dataFileSize(path) >= 0 ? engine::FileStatus{} : missing();
}

engine::FileRead WebFileSystem::read(const std::string& path, size_t limit) {
    engine::FileRead out;
    auto tooLarge = [&](size_t size) {
        out.status = {engine::FileError::TooLarge, std::string(std::strerror(EFBIG)) + ": " +
                                                       std::to_string(size) + " bytes, the limit is " +
                                                       std::to_string(limit)};
        return out;
    };
    std::string name = writableName(path);
    if (!name.empty()) {
        const std::string* bytes = written(name);
        if (!bytes) return {missing(), {}};
        // A file of exactly `limit` bytes is still read.
        if (bytes->size() > limit) return tooLarge(bytes->size());
        out.bytes = *bytes;
        return out;
    }
    int size = dataFileSize(path);
    // Tested before the cast below, which would turn -1 into a huge size and report a missing file
    // as too large.
    if (size < 0) return {missing(), {}};
    if (static_cast<size_t>(size) > limit) return tooLarge(static_cast<size_t>(size));
    out.bytes.assign(static_cast<size_t>(size), '\0');
    if (size > 0) zb_data_file_copy(path.c_str(), reinterpret_cast<unsigned char*>(out.bytes.data()));
    return out;
}

engine::FileStatus WebFileSystem::write(const std::string& path, const std::string& bytes) {
    std::string name = writableName(path);
    if (name.empty()) return {engine::FileError::Failed, "the page's data files cannot be written"};
    const std::string& kept = m_files[name] = bytes;
    return store(name, &kept) ? engine::FileStatus{} : refused();
}

engine::FileStatus WebFileSystem::rename(const std::string& from, const std::string& to) {
    std::string a = writableName(from), b = writableName(to);
    if (a.empty() || b.empty()) return {engine::FileError::Failed, "the page's data files cannot be renamed"};
    const std::string* bytes = written(a);
    if (!bytes) return missing();
    if (a == b) return {};
    // The new name first: when the storage refuses it, both names stay as they were (a bad store
    // being set aside is not lost from the storage on the way).
    if (!store(b, bytes)) return refused();
    m_files[b] = *bytes;
    m_files.erase(a);
    store(a, nullptr);
    return {};
}

engine::FileStatus WebFileSystem::remove(const std::string& path) {
    std::string name = writableName(path);
    if (name.empty()) return {engine::FileError::Failed, "the page's data files cannot be removed"};
    // Looked up before the erase, since this also finds a kept file that so far exists only in
    // storage.
    bool had = written(name) != nullptr;
    m_files.erase(name);
    store(name, nullptr);
    return had ? engine::FileStatus{} : missing();
}

// There is nothing to flush: store has handed a kept file's change to the page before write,
// rename or remove returns.
engine::FileStatus WebFileSystem::syncFolder(const std::string&) {
    return {};
}

// Names are whole paths inside the writable folder (a child's store is under "children/2"): a
// folder needs no entry of its own.
engine::FileStatus WebFileSystem::makeFolder(const std::string&) {
    return {};
}

} // namespace web
