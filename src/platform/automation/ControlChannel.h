#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

// Reads one command per line from a file descriptor on a thread of its own, so that a
// real-time frame loop never blocks on input; answers are written whole, one line each.
class ControlChannel {
public:
    ControlChannel(int inFd, std::FILE* out);
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // Next line if one is waiting.
    std::optional<std::string> Poll();
    // Blocks until a line arrives; nullopt at end of input.
    std::optional<std::string> WaitLine();
    bool Closed() const;
    void Answer(const std::string& jsonLine);

private:
    void ReadLoop();

    int inFd_;
    std::FILE* out_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::string> lines_;
    bool closed_ = false;
    int wakeFd_[2] = {-1, -1};
    std::thread reader_;
};

}  // namespace Platform
