#pragma once

namespace Platform {

// Source of "now" for the frame loop. The window build uses real time; tests and headless
// runs use a virtual clock that moves only when told, so every run is the same.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin fixed at construction; never goes backwards.
    virtual double Now() const = 0;
    // A virtual clock may jump by many seconds at once; the loop then steps it in fixed frames.
    virtual bool IsVirtual() const { return false; }
};

}  // namespace Platform
