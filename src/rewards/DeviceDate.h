#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Quillora::Helpers {

// The device's local date and time as the rewards store them in preferences: the short date
// "12/24/2026" and the default date-time "12/24/2026 6:05:09 PM" (the device's en-US
// culture). Tests replace the clock.
class DeviceDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // nullptr: the system clock again.
    static void SetClockForTests(std::function<TimePoint()> clock);

    static std::string ShortDate(TimePoint t);
    static std::string DateTimeText(TimePoint t);
    // Local days since 1970-01-01 of a short date (or of the date part of a date-time text).
    static std::optional<int> ParseDay(const std::string& text);
    static int DayOf(TimePoint t);
    // A date-time text back to a time; also accepts the ISO form "2026-12-24 18:05:09".
    static std::optional<TimePoint> ParseDateTime(const std::string& text);
};

}  // namespace Quillora::Helpers
