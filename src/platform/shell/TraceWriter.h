// SPDX-License-Identifier: Apache-2.0
// The trace of a game run (the simulator's, and the desktop game's with --trace): every event
// kept in memory and, when an output is open, written as JSON Lines ({"t":..., "ev":...,
// fields...}, one object a line, in the order they happened).
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace shell {

/// Collects trace events and writes them out as they come. Recording, flushing and forgetting
/// may come from different threads (an event of the store's background writer, the frame's
/// flush); events() is for the thread that runs the game alone.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Writes lines to `path` ("-" is standard output); false with a message when it cannot open.
    bool open(const std::string& path, std::string* error);
    /// Pushes the lines written so far out to the file or pipe.
    void flush();
    /// Stops writing (flushes and closes a file).
    void close();

    /// Records one event at game time `t` (seconds); `fields` is a JSON object.
    void record(double t, std::string_view ev, const nlohmann::json& fields);
    /// Every event so far, each with "t" and "ev" added to its fields.
    const std::vector<nlohmann::json>& events() const { return m_events; }
    /// Forgets the events kept in memory; what was written out stays written.
    void clearEvents();

    /// `t` rounded to 3 decimals.
    static double roundTime(double t);
    /// `t` as written: 3 decimals at most, no trailing zeros ("1.5", "13.017", "0").
    static std::string formatTime(double t);
    /// The line for one recorded event: "t" first, then "ev", then the other fields.
    static std::string formatLine(const nlohmann::json& event);

private:
    std::mutex m_mutex;
    std::FILE* m_out = nullptr;
    bool m_ownsOut = false;
    std::vector<nlohmann::json> m_events;
};

} // namespace shell
