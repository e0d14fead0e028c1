/*
 * Gives the real time until Set or Advance freezes it, then a stored value that moves only through
 * those two.
 */
#include "util/Clock.h"

#include <chrono>

namespace quillora::server::util {

namespace {
std::int64_t SystemNow()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

std::int64_t Clock::Now() const
{
    return frozen_.load() ? frozenAt_.load() : SystemNow();
}

void Clock::Set(std::int64_t unixSeconds)
{
    // The time is stored before the flag, so a reader that sees the flag also finds the time.
    frozenAt_.store(unixSeconds);
    frozen_.store(true);
}

void Clock::Advance(std::int64_t seconds)
{
    if (!frozen_.load())
        Set(SystemNow());
    frozenAt_.fetch_add(seconds);
}

} // namespace quillora::server::util
