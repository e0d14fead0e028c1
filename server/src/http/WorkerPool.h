#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillora::server::http {

// A fixed set of threads running posted jobs in order. The queue is bounded: past the bound
// Post refuses, so a burst is answered "busy" at once instead of piling up memory and delay.
class WorkerPool {
public:
    WorkerPool(int threads, size_t maxQueued);
    ~WorkerPool();

    bool Post(std::function<void()> job);
    // Finishes the running jobs, drops the queued ones and joins the threads.
    void Shutdown();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t maxQueued_;
    bool stopping_ = false;
};

} // namespace quillora::server::http
