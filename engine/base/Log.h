// engine/base/Log: the one logging sink of the engine and the game.
// Owns levels and formatting of log lines; does not own files or consoles beyond stderr.
// Main thread only. Tests swap the sink to assert on what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

using LogSink = std::function<void(LogLevel, std::string_view message)>;

// Writes one line to the current sink (stderr by default).
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
    Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
    Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
    Log(LogLevel::Error, message);
}

// Replaces the sink and returns the previous one; an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

// Lines below this level are dropped (the headless game keeps Info quiet unless asked).
void SetMinLogLevel(LogLevel level);

} // namespace engine
