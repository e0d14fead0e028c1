/*
 * Threads started by the constructor loop in Work, asleep until a job is queued or stopping_ is
 * set. Post feeds the queue, and Shutdown ends the loops and joins the threads. mutex_ guards
 * jobs_ and stopping_.
 */
#include "http/WorkerPool.h"

namespace quillora::server::http {

WorkerPool::WorkerPool(int threads, size_t maxQueued) : maxQueued_(maxQueued)
{
    for (int i = 0; i < (threads < 1 ? 1 : threads); ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    Shutdown();
}

bool WorkerPool::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= maxQueued_)
            return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::Shutdown()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty())
            return;
        stopping_ = true;
        jobs_.clear();
    }
    // The lock is released by now: each woken worker needs it to see stopping_ and leave, or the
    // joins would wait forever.
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

void WorkerPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other workers can take jobs meanwhile.
        job();
    }
}

} // namespace quillora::server::http
