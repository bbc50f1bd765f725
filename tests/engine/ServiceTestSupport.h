// SPDX-License-Identifier: Apache-2.0
// Test helpers for the platform services: a fresh temp folder per test and a trace recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace zbtest {

/// Records every trace event while alive; the "log" events are the engine's log lines.
class TraceRecorder {
public:
    TraceRecorder() {
        engine::setLogEcho(false);
        engine::trace::setSink([this](std::string_view ev, const nlohmann::json& fields) {
            m_events.emplace_back(std::string(ev), fields);
        });
    }
    ~TraceRecorder() {
        engine::trace::setSink({});
        engine::setLogEcho(true);
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /// Every log line so far, in order.
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const auto& [ev, fields] : m_events)
            if (ev == "log") out.push_back(fields.value("text", ""));
        return out;
    }
    /// Every event except log lines, as {"ev": name, "fields": {...}}.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        for (const auto& [ev, fields] : m_events)
            if (ev != "log") out.push_back({{"ev", ev}, {"fields", fields}});
        return out;
    }
    void clear() { m_events.clear(); }

private:
    std::vector<std::pair<std::string, nlohmann::json>> m_events;
};

/// A new empty folder under the system temp dir, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zbtest-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// True when some line contains every one of `parts`.
inline bool anyLineHas(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& p : parts)
            all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

} // namespace zbtest
