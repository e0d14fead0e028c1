/*
 * Runs jobs one at a time on a background thread and passes each finished job's callback to the
 * main thread's queue. Decode wraps a picture as such a job, Run queues it, and WorkerLoop takes
 * jobs from the front, so callbacks are posted in the order given. The mutex guards the job list
 * and the stop flag.
 */
#include "platform/gfx/ImageDecoder.h"

#include <span>

#include "platform/core/MainThreadQueue.h"
#include "platform/gfx/ImageCodec.h"

namespace Platform {

ImageDecoder& ImageDecoder::Instance() {
    // The queue must outlive the decoder, whose destructor joins the worker at exit.
    MainThreadQueue::Instance();
    static ImageDecoder decoder;
    return decoder;
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ImageDecoder::Decode(std::string bytes, Callback done) {
    struct Result {
        std::optional<Bitmap> bitmap;
        std::string error;
    };
    // Shared by both closures: the worker fills it before the callback is posted, so it needs no
    // lock.
    auto result = std::make_shared<Result>();
    Run(
        [result, bytes = std::move(bytes)] {
            result->bitmap = ImageCodec::Decode(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &result->error);
        },
        [result, done = std::move(done)] {
            if (done) done(std::move(result->bitmap), result->error);
        });
}

void ImageDecoder::Run(std::function<void()> work, std::function<void()> done) {
    // Counted before the job is queued, so the worker's matching end cannot come first.
    MainThreadQueue::Instance().BeginBackgroundWork();
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(work), std::move(done)});
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_one();
}

void ImageDecoder::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job.work) job.work();
        auto& queue = MainThreadQueue::Instance();
        queue.Post([done = std::move(job.done)] {
            if (done) done();
        });
        // Ended only after the post, so the count covers the job until its callback is queued.
        queue.EndBackgroundWork();
    }
}

}  // namespace Platform
