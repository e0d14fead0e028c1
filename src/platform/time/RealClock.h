#pragma once

#include <chrono>

#include "platform/time/Clock.h"

namespace Platform {

// Monotonic wall time, immune to the system clock being changed under us.
class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace Platform
