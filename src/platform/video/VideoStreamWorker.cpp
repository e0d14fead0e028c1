/*
 * Runs a decoder on its own thread and hands pictures over through a short queue. Run opens the
 * address, publishes size and state, then decodes whenever ready_ has room; TakeDue empties what
 * has fallen due and returns buffers through spare_. mutex_ guards ready_, spare_ and error_,
 * while state and size are atomics that can be read without it.
 */
#include "platform/video/VideoStreamWorker.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace Platform {

VideoStreamWorker::VideoStreamWorker(std::string address, bool loop) : address_(std::move(address)), loop_(loop) {
    // Until the stream is open (or refused), a frame on the virtual clock waits for it, so
    // that headless runs see the same first picture every time.
    MainThreadQueue::Instance().BeginBackgroundWork();
    // Started last, so that Run's EndBackgroundWork cannot come before the Begin above.
    thread_ = std::thread([this] { Run(); });
}

VideoStreamWorker::~VideoStreamWorker() {
    cancel_ = true;
    space_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    if (backgroundWork_) MainThreadQueue::Instance().EndBackgroundWork();
}

std::string VideoStreamWorker::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool VideoStreamWorker::TakeDue(double seconds, VideoDecoder::Frame& out) {
    std::lock_guard lock(mutex_);
    bool took = false;
    // Late pictures are skipped: with 0.00, 0.04 and 0.08 queued and seconds at 0.05, out ends
    // with 0.04 and the buffer of 0.00 goes to spare_.
    while (!ready_.empty() && ready_.front().seconds <= seconds) {
        if (!out.rgba.empty()) spare_.push_back(std::move(out.rgba));
        out = std::move(ready_.front());
        ready_.pop_front();
        took = true;
    }
    if (took) space_.notify_one();
    return took;
}

void VideoStreamWorker::Run() {
    VideoDecoder decoder;
    const bool opened = decoder.Open(address_, &cancel_);
    {
        std::lock_guard lock(mutex_);
        if (!opened) error_ = decoder.error();
        width_ = decoder.width();
        height_ = decoder.height();
        // Stored after the size, so a reader that sees Ready can already use width and height.
        state_ = opened ? State::Ready : State::Failed;
        MainThreadQueue::Instance().EndBackgroundWork();
        backgroundWork_ = false;
    }
    // Wakes an idle frame loop so the player notices at once.
    MainThreadQueue::Instance().Post([] {});
    if (!opened) return;

    double offset = 0;  // added to the times of each loop
    double lastSeconds = 0;
    int framesThisLoop = 0;
    int framesTotal = 0;
    while (!cancel_) {
        VideoDecoder::Frame frame;
        {
            std::unique_lock lock(mutex_);
            space_.wait(lock, [this] { return cancel_ || ready_.size() < FRAMES_AHEAD; });
            if (cancel_) break;
            if (!spare_.empty()) {
                frame.rgba = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // Decoded without the lock, so TakeDue need not wait for it.
        auto result = decoder.DecodeNext(frame);
        if (result == VideoDecoder::Result::Frame) {
            ++framesThisLoop;
            ++framesTotal;
            frame.seconds += offset;
            lastSeconds = frame.seconds;
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(frame));
            continue;
        }
        // A pass without a single picture is not repeated, or an empty stream would rewind
        // forever.
        if (result == VideoDecoder::Result::End && loop_ && framesThisLoop > 0 && decoder.Rewind()) {
            // lastSeconds already holds the earlier offset: at 25 pictures a second a pass ending
            // at 3.96 gives 4.00, and the next one 8.00.
            offset = lastSeconds + decoder.frameDuration();
            framesThisLoop = 0;
            continue;
        }
        std::lock_guard lock(mutex_);
        if (result == VideoDecoder::Result::Error) {
            error_ = decoder.error();
            LogWarning("video " + address_ + ": " + error_);
            // Failed makes the player drop the worker, so it is kept for streams without a
            // picture; otherwise those still queued can be shown.
            state_ = framesTotal == 0 ? State::Failed : State::Ended;
        } else {
            state_ = State::Ended;
        }
        break;
    }
    MainThreadQueue::Instance().Post([] {});
}

}  // namespace Platform
