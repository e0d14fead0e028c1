#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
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
    // Blocks until something is queued or `timeout` passes; true when something is waiting.
    bool WaitForPost(std::chrono::milliseconds timeout);

    // Work on another thread that will post here when done (a delayed SDK answer). A frame on
    // the virtual clock waits for it, as it waits for transfers in flight.
    void BeginBackgroundWork() { ++background_; }
    void EndBackgroundWork() { --background_; }
    int BackgroundWork() const { return background_.load(); }

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    std::atomic<int> background_{0};
};

}  // namespace Platform
