// SPDX-License-Identifier: Apache-2.0
// Debug log and the engine's event trace.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Writes one debug line formatted with printf rules (the game's own log call).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes an Android-log style line with a tag (the desktop and simulator record it).
void androidLog(const char* tag, const std::string& text);

/// Shows a message box; platforms record or display it.
void messageBox(const std::string& text, const std::string& title);

/// Receives every engine event the outside world may observe (simulator trace, desktop console).
/// `ev` is the event name ("sfx.play", "log", ...), `fields` a JSON object of its fields.
using TraceSink = std::function<void(std::string_view ev, const nlohmann::json& fields)>;

namespace trace {
/// Installs the sink (or clears it with an empty function).
void setSink(TraceSink sink);
/// True when a sink is installed; check it before building fields on a hot path.
bool enabled();
/// Sends one event to the sink, if any.
void emit(std::string_view ev, const nlohmann::json& fields);
/// Sends one event without fields (an empty object) to the sink, if any.
void emit(std::string_view ev);
} // namespace trace

/// Where plain log lines also go (stderr by default; the simulator silences it).
void setLogEcho(bool toStderr);

} // namespace engine
