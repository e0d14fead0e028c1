#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoDecoder.h"

namespace Platform {

// Decodes one video on a thread of its own, a few frames ahead of the picture on screen.
// The main thread takes the frames that are due and gives their buffers back, so playback
// allocates nothing once running. Looping videos restart at their end with times that keep
// growing.
class VideoStreamWorker {
public:
    static constexpr size_t FRAMES_AHEAD = 3;

    enum class State { Opening, Ready, Failed, Ended };

    VideoStreamWorker(std::string address, bool loop);
    ~VideoStreamWorker();
    VideoStreamWorker(const VideoStreamWorker&) = delete;
    VideoStreamWorker& operator=(const VideoStreamWorker&) = delete;

    State state() const { return state_.load(); }
    std::string error() const;
    int width() const { return width_.load(); }
    int height() const { return height_.load(); }

    // The latest decoded frame due at `seconds`, swapped into `out` (whose old buffer goes
    // back to the worker); false when no new frame is due.
    bool TakeDue(double seconds, VideoDecoder::Frame& out);

private:
    void Run();

    std::string address_;
    bool loop_;
    std::atomic<bool> cancel_{false};
    std::atomic<State> state_{State::Opening};
    std::atomic<int> width_{0}, height_{0};
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<VideoDecoder::Frame> ready_;
    std::vector<std::vector<uint8_t>> spare_;
    std::string error_;
    bool backgroundWork_ = true;
    std::thread thread_;
};

}  // namespace Platform
