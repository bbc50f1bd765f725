// SPDX-License-Identifier: Apache-2.0
#include "platform/shell/TraceWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace shell {

namespace {

// The engine computes in float; a float widened to double prints as 0.10000000149011612. Such
// values are written as the shortest decimal that reads back as the same float (0.1).
void tidyFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d)) return;
        float f = static_cast<float>(d);
        if (static_cast<double>(f) != d) return;
        // The fewest significant digits that read back as the same float: the correctly
        // rounded decimal of that length is the shortest one (the page's C++ library has no
        // std::to_chars for floats, so this works the same in every shell).
        char buf[64];
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
            if (std::strtof(buf, nullptr) == f) break;
        }
        j = std::strtod(buf, nullptr);
    } else if (j.is_structured()) {
        for (auto& v : j)
            tidyFloats(v);
    }
}

} // namespace

TraceWriter::~TraceWriter() {
    close();
}

bool TraceWriter::open(const std::string& path, std::string* error) {
    close();
    std::lock_guard lock(m_mutex);
    if (path == "-") {
        m_out = stdout;
        m_ownsOut = false;
        return true;
    }
    m_out = std::fopen(path.c_str(), "w");
    if (!m_out) {
        if (error) *error = "cannot write the trace file '" + path + "'";
        return false;
    }
    m_ownsOut = true;
    return true;
}

void TraceWriter::flush() {
    std::lock_guard lock(m_mutex);
    if (m_out) std::fflush(m_out);
}

void TraceWriter::clearEvents() {
    std::lock_guard lock(m_mutex);
    std::vector<nlohmann::json>().swap(m_events);
}

void TraceWriter::close() {
    std::lock_guard lock(m_mutex);
    if (!m_out) return;
    if (m_ownsOut)
        std::fclose(m_out);
    else
        std::fflush(m_out);
    m_out = nullptr;
    m_ownsOut = false;
}

double TraceWriter::roundTime(double t) {
    if (!std::isfinite(t)) return 0;
    return std::round(t * 1000.0) / 1000.0;
}

std::string TraceWriter::formatTime(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", roundTime(t));
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string TraceWriter::formatLine(const nlohmann::json& event) {
    // Bad UTF-8 in a game string must not stop the trace: it is written replaced.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    std::string line = "{\"t\":" + formatTime(event.value("t", 0.0));
    line += ",\"ev\":" + event.value("ev", nlohmann::json("")).dump(-1, ' ', false, kReplace);
    for (auto it = event.begin(); it != event.end(); ++it) {
        if (it.key() == "t" || it.key() == "ev") continue;
        line += "," + nlohmann::json(it.key()).dump(-1, ' ', false, kReplace) + ":" +
                it.value().dump(-1, ' ', false, kReplace);
    }
    line += "}";
    return line;
}

void TraceWriter::record(double t, std::string_view ev, const nlohmann::json& fields) {
    nlohmann::json event = fields.is_object() ? fields : nlohmann::json::object();
    tidyFloats(event);
    event["t"] = roundTime(t);
    event["ev"] = std::string(ev);
    std::lock_guard lock(m_mutex);
    if (m_out) {
        std::string line = formatLine(event);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), m_out);
    }
    m_events.push_back(std::move(event));
}

} // namespace shell
