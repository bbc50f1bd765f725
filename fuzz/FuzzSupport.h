// SPDX-License-Identifier: Apache-2.0
// Shared pieces of the fuzz targets: a quiet engine, a private asset folder into which a target
// writes its input as a data file for the loaders that read files by name, and (from
// tests/support/SmallStack.h) the phone's stack the readers run on, so that nesting that would
// overflow a phone's game thread crashes here too, at a few kilobytes of input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/support/SmallStack.h"

namespace fuzz {

/// The input as text (it may hold any bytes, zeros included).
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Log lines off (a fuzzer makes millions), and the asset root in a folder of this process.
inline const std::string& quietEngineWithAssetFolder() {
    static const std::string folder = [] {
        engine::setLogEcho(false);
        std::string dir = "/tmp/zb-fuzz-" + std::to_string(::getpid());
        std::string make = dir + "XXXXXX";
        const char* made = ::mkdtemp(make.data());
        std::string root = made ? std::string(made) : std::string("/tmp");
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::FileUtils::getInstance().setWritablePath(root + "/");
        return root;
    }();
    return folder;
}

/// Writes `content` as the data file `name` of the private asset folder.
inline void writeDataFile(const std::string& name, const std::string& content) {
    std::ofstream out(quietEngineWithAssetFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace fuzz
