/*
 * Hands actions from posting threads to whichever thread calls Drain, through one mutex-guarded
 * queue; waiters are woken after each post.
 */
#include "platform/core/MainThreadQueue.h"
#include "platform/engine/EngineServices.h"

namespace Platform {

MainThreadQueue& MainThreadQueue::Instance() { return EngineServices::Get().queue; }

void MainThreadQueue::Post(std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }
    posted_.notify_all();
}

bool MainThreadQueue::WaitForPost(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
}

size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the actions run unlocked, so an action may itself call Post
        // without deadlocking.
        batch.swap(queue_);
    }
    for (auto& a : batch) a();
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace Platform
