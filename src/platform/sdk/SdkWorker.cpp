/*
 * Runs posted jobs one after another on a single thread, with one mutex guarding the queue and
 * both flags.
 */
#include "platform/sdk/SdkWorker.h"

#include <chrono>

namespace Platform {

// The thread starts in the initialiser list, so thread_ must stay declared after the members Run
// uses.
SdkWorker::SdkWorker() : thread_([this] { Run(); }) { threadId_ = thread_.get_id(); }

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SdkWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool SdkWorker::WaitIdle(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return jobs_.empty() && !busy_; });
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping takes effect only on an empty queue, so the destructor waits for jobs already
        // posted.
        if (jobs_.empty() && stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, so WaitIdle does not take an empty queue for idle while the last
        // job runs.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace Platform
