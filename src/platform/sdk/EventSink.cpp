/*
 * Write turns an event into text and queues it with its target path; one worker thread, started on
 * demand, takes the entries in order and appends them to their files. mutex_ guards the queue and
 * the flags, wake_ tells the worker of new entries or a stop, and idle_ tells Flush that nothing
 * is queued or being written.
 */
#include "platform/sdk/EventSink.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/Paths.h"

namespace Platform {

EventSink& EventSink::Instance() {
    static EventSink sink;
    return sink;
}

EventSink::~EventSink() { Shutdown(); }

std::filesystem::path EventSink::CurrentFile() { return Paths::DataDir() / FOLDER / FILE_NAME; }

void EventSink::Write(nlohmann::json event) {
    // The file is chosen now: the data folder may change between runs of a test process.
    auto path = CurrentFile();
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    // There is no joinable worker before the first event or after Shutdown, so a later Write
    // starts a new one; stop_ is cleared first, or that worker would end once the queue ran empty.
    if (!worker_.joinable()) {
        stop_ = false;
        worker_ = std::thread([this] { Run(); });
    }
    queue_.emplace_back(std::move(path), std::move(line));
    wake_.notify_one();
}

void EventSink::Flush() {
    std::unique_lock lock(mutex_);
    // The worker pops an entry before writing it, so an empty queue alone does not mean the last
    // line is written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void EventSink::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

void EventSink::SetMaxFileBytes(size_t bytes) {
    std::lock_guard lock(mutex_);
    maxFileBytes_ = bytes ? bytes : MAX_FILE_BYTES;
}

void EventSink::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        auto [path, line] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        const size_t limit = maxFileBytes_;
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        auto size = std::filesystem::file_size(path, ec);
        // With a limit of 100 and a file of 80 bytes, a 19-byte line and its newline still fit,
        // while a 20-byte line rotates first. A missing file sets ec and skips this.
        if (!ec && size + line.size() + 1 > limit) {
            auto old = [&](int n) { return path.parent_path() / ("events." + std::to_string(n) + ".jsonl"); };
            std::filesystem::remove(old(MAX_OLD_FILES), ec);
            // Goes from the highest number down, 2 to 3 and then 1 to 2, so no rename lands on a
            // file that has yet to move.
            for (int n = MAX_OLD_FILES - 1; n >= 1; --n) std::filesystem::rename(old(n), old(n + 1), ec);
            std::filesystem::rename(path, old(1), ec);
        }
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
        else LogWarning("analytics: cannot write " + path.string());
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

std::vector<nlohmann::json> EventSink::ReadCurrent() {
    std::vector<nlohmann::json> events;
    std::ifstream in(CurrentFile());
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) events.push_back(std::move(j));
    }
    return events;
}

}  // namespace Platform
