// SPDX-License-Identifier: Apache-2.0
// The page's file layer: data files from what the page fetched, the writable folder in memory
// with the store's files also kept in the browser's storage.
#pragma once

#include <map>
#include <string>

#include "engine/base/FileSystem.h"

namespace web {

/// Paths outside the writable folder name data files (the asset folder is ""): they are read
/// from the files the page fetched at start, by name, and cannot be written. Files in the
/// writable folder live in memory for the page's life; those whose name, in whatever folder,
/// begins with `kept` (the device's and each child's store file and their temporary and
/// set-aside copies) are also written to the browser's
/// storage on every change and read from it when first asked for, so they survive a reload and
/// a closed tab. A data file "<code>/<name>" (a voice of another language) that is not here
/// yet is missing for now and makes the page fetch that language's voices. Storage that is full
/// or refused is logged once by the page and a write or rename into it fails, as in a full
/// folder (the store's flush then fails and the grown-ups' corner says progress cannot be
/// saved); the file still changes in memory and the game plays on.
class WebFileSystem : public engine::FileSystem {
public:
    /// `writable`: the writable folder, ending with '/'.
    WebFileSystem(std::string writable, std::string kept);

    engine::FileStatus stat(const std::string& path) override;
    engine::FileRead read(const std::string& path, size_t limit) override;
    engine::FileStatus write(const std::string& path, const std::string& bytes) override;
    engine::FileStatus rename(const std::string& from, const std::string& to) override;
    engine::FileStatus remove(const std::string& path) override;
    engine::FileStatus syncFolder(const std::string& path) override;
    engine::FileStatus makeFolder(const std::string& path) override;

private:
    /// The name inside the writable folder, or "" for a data file's path.
    std::string writableName(const std::string& path) const;
    bool isKept(const std::string& name) const;
    /// The fetched data file's size, -1 when there is none; a missing file in a language's
    /// folder asks the page for that language's voices.
    int dataFileSize(const std::string& path);
    /// The writable file `name` in memory, fetched from the browser's storage on first use;
    /// null when there is none.
    const std::string* written(const std::string& name);
    /// Puts the kept file `name` into the browser's storage (null: removes it); false when the
    /// storage refused it. Other names live in memory only.
    bool store(const std::string& name, const std::string* bytes);
    /// A write the browser's storage refused: the store's flush fails and says so.
    static engine::FileStatus refused();

    std::string m_writable;
    std::string m_kept;
    std::map<std::string, std::string> m_files; // writable files by name
    std::map<std::string, bool> m_askedStorage; // kept names already looked up in storage
};

} // namespace web
