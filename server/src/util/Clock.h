#pragma once

#include <atomic>
#include <cstdint>

namespace quillora::server::util {

// Unix seconds as the game sees them. Tests may freeze and move the clock so
// that daily refills can be checked without waiting a day.
class Clock {
public:
    std::int64_t Now() const;
    // Freezes the clock at `unixSeconds`.
    void Set(std::int64_t unixSeconds);
    // Moves the clock forward (freezing it first at the real time if needed).
    void Advance(std::int64_t seconds);
    bool IsFrozen() const { return frozen_.load(); }

private:
    std::atomic<bool> frozen_ {false};
    std::atomic<std::int64_t> frozenAt_ {0};
};

} // namespace quillora::server::util
