#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace Platform {

// Where the analytics stand-ins deliver: one JSON object per line in a file of the data
// folder ("analytics/events.jsonl"), written by a worker thread as an SDK uploads in the
// background. A file over MAX_FILE_BYTES is renamed "events.1.jsonl" (the older ones move
// up, and the oldest beyond MAX_OLD_FILES goes) before the next line is written.
class EventSink {
public:
    static constexpr size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr int MAX_OLD_FILES = 3;
    static constexpr const char* FOLDER = "analytics";
    static constexpr const char* FILE_NAME = "events.jsonl";

    static EventSink& Instance();

    // Queues one event; the worker writes it. Thread-safe.
    void Write(nlohmann::json event);
    // Blocks until every queued event is on disk.
    void Flush();
    // The current file (under the data folder at the time of the call).
    static std::filesystem::path CurrentFile();
    // Every event of the current file, oldest first (tests, the developer panel).
    static std::vector<nlohmann::json> ReadCurrent();
    // Ends the worker (pending events are written first).
    void Shutdown();

    // Smaller files for tests of the rotation; 0 restores the default.
    void SetMaxFileBytes(size_t bytes);

private:
    EventSink() = default;
    ~EventSink();
    void Run();
    void Append(const std::string& line);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::filesystem::path, std::string>> queue_;
    std::thread worker_;
    bool busy_ = false;
    bool stop_ = false;
    size_t maxFileBytes_ = MAX_FILE_BYTES;
};

}  // namespace Platform
