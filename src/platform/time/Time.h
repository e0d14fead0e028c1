#pragma once

namespace Platform {

// The frame's view of time, set once per frame by the loop through BeginFrame().
// Game time (`time`, `deltaTime`) is scaled and clamped; `realtimeSinceStartup` is not.
class Time {
public:
    // Game seconds since start: the sum of every frame's deltaTime.
    static double time() { return time_; }
    // Seconds of game time in this frame (clamped, times timeScale).
    static float deltaTime() { return deltaTime_; }
    // This frame's clamped delta, before timeScale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Sum of unscaled deltas.
    static double unscaledTime() { return unscaledTime_; }
    // Clock seconds since the first frame, neither clamped nor scaled.
    static double realtimeSinceStartup() { return realtime_; }
    // Frames begun so far; the first frame is number 1.
    static long long frameCount() { return frameCount_; }

    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // A frame longer than this (a stall, a window drag, a debugger) counts as this long,
    // so that animations do not leap. The virtual clock's advance steps 1/60 s frames
    // and never reaches it.
    static constexpr double kDefaultMaxDeltaTime = 0.1;
    static double maxDeltaTime() { return maxDeltaTime_; }
    static void SetMaxDeltaTime(double seconds) { maxDeltaTime_ = seconds > 0 ? seconds : kDefaultMaxDeltaTime; }

    // Called by the frame loop first thing in a frame with the clock's Now().
    // The first frame has a delta of 0.
    static void BeginFrame(double now);

    // Back to the state before the first frame (tests, restart of the loop).
    static void Reset();

private:
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline long long frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline double maxDeltaTime_ = kDefaultMaxDeltaTime;
    static inline double startNow_ = 0;
    static inline double lastNow_ = 0;
};

}  // namespace Platform
