#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/gfx/Bitmap.h"

namespace Platform {

// Decodes pictures on one worker thread so that a large background never stalls a frame.
// Each result is handed to its callback on the main thread (through MainThreadQueue), in the
// order the pictures were given; a frame on the virtual clock waits for the work in hand.
class ImageDecoder {
public:
    // The bitmap, or nullopt with the reason (a refused size, a broken file).
    using Callback = std::function<void(std::optional<Bitmap> bitmap, const std::string& error)>;

    static ImageDecoder& Instance();
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    void Decode(std::string bytes, Callback done);
    // Runs `work` on the worker (it must touch only what it owns), then `done` on the main
    // thread; in the same order as the decodes.
    void Run(std::function<void()> work, std::function<void()> done);

private:
    ImageDecoder() = default;
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Platform
