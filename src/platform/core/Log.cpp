/*
 * Filters messages by severity and writes the rest to standard error, one line per call, with a
 * mutex keeping lines from different threads from interleaving.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
LogLevel g_min = LogLevel::Info;
std::mutex g_logMutex;
const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void SetLogLevel(LogLevel minimum) { g_min = minimum; }

void Log(LogLevel level, std::string_view message) {
    // Relies on the declaration order of LogLevel: with the minimum at Warning, Debug and Info are
    // dropped.
    if (level < g_min) return;
    std::lock_guard lock(g_logMutex);
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
}

}  // namespace Platform
