#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace Platform {

class SequenceTween;

// Seconds given as float (0.7f is 0.699999988) taken to the microsecond, so that a 0.7 s
// tween ends at 0.7 s of a double clock and not a hair before.
double SecondsFromFloat(float seconds);

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended
};

// A running animation, owned by the TweenManager (or by the sequence it was put in).
// Callers hold a TweenHandle, never a Tween. Times are game seconds.
//
// Timeline of a tween: `delay` (once), then `loops` plays of `duration` seconds each.
// The start value is read when the delay is over, so a tween created now animates from
// wherever the property is when it actually starts.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings (take effect when changed before the tween starts) ---
    Handle<Object> target;
    bool hasTarget = false;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // --- state ---
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    SequenceTween* parent = nullptr;  // set while owned by a sequence
    double position = 0;              // seconds since creation, delay included

    // Length of one loop.
    virtual double LoopDuration() const = 0;
    // Delay plus every loop; infinite for endless loops.
    double TotalDuration() const;
    // False once the target (or, for a sequence, every target) has been destroyed.
    virtual bool TargetsAlive() const { return !hasTarget || static_cast<bool>(target); }

    // Moves the tween to `t` seconds since its creation (delay included) and fires the
    // callbacks that this reaches. Within a sequence `t` may also go backwards.
    void Goto(double t);
    // Jumps to the end (of the current loop for endless tweens) and fires onComplete.
    void GotoEnd();
    // Ends the tween, optionally completing it first; onKill fires in both cases.
    void Kill(bool complete);
    // Ends the tween without any callback (its target is gone).
    void Drop() {
        if (killed) return;
        killed = true;
        OnEnded(true);
    }
    // Swaps start and end: jumps to the given end value now and animates back to the current one.
    virtual void From() {}

    long long CurrentLoop() const { return currentLoop_; }

protected:
    Tween() = default;
    // Reads the start values; called once, when the delay is over.
    virtual void Startup() = 0;
    // Shows the state `loopTime` seconds into loop number `loopIndex`.
    virtual void Apply(double loopTime, long long loopIndex) = 0;
    // Back to the start values without callbacks (a sequence restarting its loop).
    virtual void Rewind();
    // After the tween was killed (or dropped, silently).
    virtual void OnEnded(bool /*silently*/) {}
    friend class SequenceTween;

    long long currentLoop_ = 0;
};

}  // namespace Platform
