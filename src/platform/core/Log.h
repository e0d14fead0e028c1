#pragma once

#include <string_view>

namespace Platform {

// Developer log on standard error (standard output is reserved for the control protocol).
enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }
void SetLogLevel(LogLevel minimum);

}  // namespace Platform
