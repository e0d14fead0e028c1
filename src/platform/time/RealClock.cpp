/*
 * Counts seconds on steady_clock from construction, so readings start near zero.
 */
#include "platform/time/RealClock.h"

namespace Platform {

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace Platform
