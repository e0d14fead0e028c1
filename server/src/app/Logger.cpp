/*
 * Writes the log lines of the whole process through one shared Logger, as plain text or as one
 * JSON object per line. Log drops entries below the level, builds the complete line, and takes the
 * mutex only to write it, so lines from different threads do not mix. Numbers travel in the same
 * string fields as text: Number puts a marker byte in front, and Log strips it.
 */
#include "app/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

namespace quillora::server::app {

namespace {

// A marker in front of a value that is a number (for JSON output).
constexpr char NUMBER_MARK = '\x01';

std::string Timestamp()
{
    auto now = std::chrono::system_clock::now();
    auto secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm {};
    // gmtime_r fills the local tm, where gmtime would share one buffer; timestamps are made
    // outside the mutex, so threads can be here together.
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
        tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

const char* Name(Logger::Level level)
{
    switch (level) {
    case Logger::Level::Debug:
        return "debug";
    case Logger::Level::Info:
        return "info";
    case Logger::Level::Warn:
        return "warn";
    default:
        return "error";
    }
}

// Text values with spaces, quotes or control characters are quoted and escaped.
std::string TextValue(const std::string& v)
{
    // An empty value is not plain, so it appears as "" instead of nothing after the equals sign.
    bool plain = !v.empty();
    for (unsigned char c : v)
        if (c <= ' ' || c == '"' || c == '=' || c >= 0x7f)
            plain = false;
    if (plain)
        return v;
    // JSON quoting turns a line break into \n, which keeps an entry on one line. The replace
    // handler matters for invalid UTF-8, which would otherwise throw.
    return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

Logger& Logger::Instance()
{
    static Logger logger;
    return logger;
}

void Logger::Configure(Level level, bool json)
{
    std::lock_guard<std::mutex> lock(mutex_);
    level_ = level;
    json_ = json;
}

// The logger does not own the stream, so it must stay alive while in use; null goes back to
// standard error.
void Logger::SetStream(std::ostream* out)
{
    std::lock_guard<std::mutex> lock(mutex_);
    out_ = out;
}

// Accepts exact lower-case names only and leaves out untouched when it returns false.
bool Logger::ParseLevel(const std::string& name, Level& out)
{
    if (name == "debug")
        out = Level::Debug;
    else if (name == "info")
        out = Level::Info;
    else if (name == "warn")
        out = Level::Warn;
    else if (name == "error")
        out = Level::Error;
    else
        return false;
    return true;
}

// Formats with three decimals and drops them if all are zero: 12 becomes 12, while 1.5 becomes
// 1.500.
std::pair<std::string, std::string> Logger::Number(const std::string& key, double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%.3f", NUMBER_MARK, value);
    std::string s = buf;
    // Whole numbers without the decimals.
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".000") == 0)
        s.resize(s.size() - 4);
    return {key, s};
}

void Logger::Log(Level level, const std::string& message, const Fields& fields)
{
    // Comes first so that a suppressed entry costs no formatting.
    if (!Enabled(level))
        return;
    std::string line;
    if (json_) {
        nlohmann::json j {{"time", Timestamp()}, {"level", Name(level)}, {"msg", message}};
        for (const auto& [k, v] : fields) {
            // A marked value becomes a real JSON number; others stay strings, even if they look
            // like numbers.
            if (!v.empty() && v[0] == NUMBER_MARK)
                j[k] = std::stod(v.substr(1));
            else
                j[k] = v;
        }
        line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        line = Timestamp() + " " + Name(level) + " " + message;
        for (const auto& [k, v] : fields)
            line += " " + k + "=" + (!v.empty() && v[0] == NUMBER_MARK ? v.substr(1) : TextValue(v));
    }
    line += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostream& out = out_ ? *out_ : std::cerr;
    out << line;
    // Flushed per line, so that entries are not left in the stream's buffer if the process dies.
    out.flush();
}

} // namespace quillora::server::app
