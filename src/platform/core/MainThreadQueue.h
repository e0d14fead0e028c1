#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace Platform {

// The one structure shared between threads: worker threads (HTTP transfers, SDK stand-ins)
// post actions here, and the frame loop runs them on the main thread in posting order.
class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    void Post(std::function<void()> action);
    // Runs every action queued before the call; actions posted while draining wait for the
    // next frame so that a self-reposting action cannot stall the frame.
    size_t Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace Platform
