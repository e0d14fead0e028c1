#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quillora::server::app {

// The server's log: one line per event on stderr (or a stream tests give),
// as `time LEVEL message key=value...` or as one JSON object per line.
// Callers pass only what may be read by anyone with the log: never a token,
// a password or a request body.
class Logger {
public:
    enum class Level { Debug, Info, Warn, Error };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static Logger& Instance();

    void Configure(Level level, bool json);
    void SetStream(std::ostream* out); // null: back to stderr
    static bool ParseLevel(const std::string& name, Level& out);

    bool Enabled(Level level) const { return level >= level_; }
    void Log(Level level, const std::string& message, const Fields& fields = {});

    // Numbers are written unquoted in JSON.
    static std::pair<std::string, std::string> Number(const std::string& key, double value);

private:
    Logger() = default;

    std::mutex mutex_;
    std::ostream* out_ = nullptr;
    Level level_ = Level::Info;
    bool json_ = false;
};

} // namespace quillora::server::app
