#pragma once

#include "platform/time/Clock.h"

namespace Platform {

// Time that passes only when the owner says so (tests, `--virtual-time`).
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start = 0) : now_(start) {}
    double Now() const override { return now_; }
    bool IsVirtual() const override { return true; }

    // Negative steps are ignored: time never runs backwards.
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }
    void Set(double now) {
        if (now > now_) now_ = now;
    }

private:
    double now_;
};

}  // namespace Platform
