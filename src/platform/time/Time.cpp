/*
 * Turns clock readings into the frame's scaled and unscaled deltas and the running totals that the
 * static getters return.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace Platform {

void Time::BeginFrame(double now) {
    if (frameCount_ == 0) {
        startNow_ = now;
        lastNow_ = now;
    }
    double raw = std::max(0.0, now - lastNow_);
    lastNow_ = std::max(lastNow_, now);
    // A 0.25 s step with a 0.1 limit and timeScale 0.5 adds 0.1 unscaled, 0.05 game and 0.25 real
    // seconds.
    double clamped = std::min(raw, maxDeltaTime_);
    unscaledDeltaTime_ = static_cast<float>(clamped);
    deltaTime_ = static_cast<float>(clamped * timeScale_);
    unscaledTime_ += clamped;
    time_ += clamped * timeScale_;
    realtime_ = lastNow_ - startNow_;
    ++frameCount_;
}

void Time::Reset() {
    time_ = 0;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    unscaledTime_ = 0;
    realtime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    maxDeltaTime_ = kDefaultMaxDeltaTime;
    startNow_ = 0;
    lastNow_ = 0;
}

}  // namespace Platform
