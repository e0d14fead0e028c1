#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

namespace Platform {

double SecondsFromFloat(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

double Tween::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + LoopDuration() * (loops == 0 ? 1 : loops);
}

void Tween::Goto(double t) {
    if (t < 0) t = 0;
    position = t;
    if (t < delay) {
        // Only a sequence playing backwards brings a started tween back before its delay.
        if (started) {
            completed = false;
            currentLoop_ = 0;
            Apply(0, 0);
        }
        return;
    }
    if (!started) {
        started = true;
        Startup();
        if (onStart) onStart();
        if (killed) return;
    }
    const double play = t - delay;
    const double d = LoopDuration();
    const int count = loops == 0 ? 1 : loops;
    bool done = false;
    long long loopIndex = 0;
    double local = 0;
    if (d <= 0) {
        // Nothing to animate over time: a zero-length tween (even an endless one) ends at once.
        done = true;
        local = 0;
        loopIndex = count > 0 ? count - 1 : 0;
    } else if (loops >= 0 && play >= d * count) {
        done = true;
        loopIndex = count - 1;
        local = d;
    } else {
        loopIndex = static_cast<long long>(std::floor(play / d));
        local = play - static_cast<double>(loopIndex) * d;
    }
    currentLoop_ = loopIndex;
    Apply(local, loopIndex);
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed) return;
    if (!done) {
        completed = false;
    } else if (!completed) {
        completed = true;
        if (onComplete) onComplete();
    }
}

void Tween::GotoEnd() {
    if (completed) return;
    if (loops >= 0 || LoopDuration() <= 0) {
        Goto(TotalDuration());
        return;
    }
    // Endless: finish the loop under way.
    if (!started) {
        started = true;
        Startup();
        if (onStart) onStart();
        if (killed) return;
    }
    Apply(LoopDuration(), currentLoop_);
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed) return;
    completed = true;
    if (onComplete) onComplete();
}

void Tween::Kill(bool complete) {
    if (killed) return;
    // Keep ourselves alive: a callback may drop the last owner of this tween.
    auto self = shared_from_this();
    if (complete) GotoEnd();
    if (killed) return;
    killed = true;
    OnEnded(false);
    if (onKill) onKill();
}

void Tween::Rewind() {
    if (!started) return;
    completed = false;
    currentLoop_ = 0;
    position = 0;
    Apply(0, 0);
}

}  // namespace Platform
