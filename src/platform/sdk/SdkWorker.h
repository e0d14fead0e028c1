#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform {

// The private thread of a stand-in SDK: jobs run there in posting order, as a real SDK does
// its work off the game's thread. Results reach the game only through the main-thread queue.
class SdkWorker {
public:
    SdkWorker();
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests); false on time-out.
    bool WaitIdle(double timeoutSeconds = 5.0);
    std::thread::id ThreadId() const { return threadId_; }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace Platform
