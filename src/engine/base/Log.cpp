// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Formats debug lines and message texts, echoes them to stderr while g_echo is set, and passes
// them, along with named events, to one process-wide sink. g_sinkMutex covers both replacing the
// sink and calling it, while the two atomics are read without the lock.
TraceSink g_sink;
// The host may log from its own thread; events reach the sink one at a time.
std::recursive_mutex g_sinkMutex;
// Read by every log call, from any thread.
std::atomic<bool> g_echo{true};
std::atomic<bool> g_hasSink{false};
} // namespace

void trace::setSink(TraceSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
    g_hasSink = static_cast<bool>(g_sink);
}
bool trace::enabled() {
    return g_hasSink;
}
void trace::emit(std::string_view ev, const nlohmann::json& fields) {
    // The mutex is recursive, so a sink that itself logs or emits re-enters on the same thread
    // instead of deadlocking.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink(ev, fields);
}
void trace::emit(std::string_view ev) {
    if (enabled()) emit(ev, nlohmann::json::object());
}

void setLogEcho(bool toStderr) {
    g_echo = toStderr;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures, and it uses up its argument list, hence the copy: "%d" with
    // 42 gives n = 2, and the second pass writes two digits plus the terminator.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    if (g_echo) std::fprintf(stderr, "%s\n", text.c_str());
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink("log", {{"text", text}});
}

void androidLog(const char* tag, const std::string& text) {
    if (g_echo) std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink("androidLog", {{"tag", tag}, {"text", text}});
}

void messageBox(const std::string& text, const std::string& title) {
    if (g_echo) std::fprintf(stderr, "[message box] %s: %s\n", title.c_str(), text.c_str());
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink("msgbox", {{"title", title}, {"text", text}});
}

} // namespace engine
