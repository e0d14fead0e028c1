/*
 * Converts between points in time and the local date texts kept in preferences, and turns dates
 * into day numbers that can be compared. Formatting and DayOf go through Local, while ParseDay
 * works straight from the numbers in the text; both day paths end in DaysFromCivil, so their
 * results share one scale. Now asks the replaceable clock first.
 */
#include "rewards/DeviceDate.h"

#include <cstdio>
#include <ctime>

namespace Quillora::Helpers {

namespace {

// An empty function means the system clock; the local static is built at first use.
std::function<DeviceDate::TimePoint()>& Clock() {
    static std::function<DeviceDate::TimePoint()> clock;
    return clock;
}

std::tm Local(DeviceDate::TimePoint t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&s, &tm);
    return tm;
}

// Days from the civil date (proleptic Gregorian), valid for any year.
int DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 12/24/2026: era 5, yoe 26, doy 298 and doe 9794, giving 730485 + 9794 - 719468 = 20811.
    return era * 146097 + static_cast<int>(doe) - 719468;
}

bool ValidDate(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31; }

}  // namespace

DeviceDate::TimePoint DeviceDate::Now() { return Clock() ? Clock()() : std::chrono::system_clock::now(); }

void DeviceDate::SetClockForTests(std::function<TimePoint()> clock) { Clock() = std::move(clock); }

std::string DeviceDate::ShortDate(TimePoint t) {
    std::tm tm = Local(t);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return text;
}

std::string DeviceDate::DateTimeText(TimePoint t) {
    std::tm tm = Local(t);
    // Hour 0 and hour 12 both show as 12; hour 18 shows as 6.
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hour12,
                  tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return text;
}

int DeviceDate::DayOf(TimePoint t) {
    std::tm tm = Local(t);
    return DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
}

std::optional<int> DeviceDate::ParseDay(const std::string& text) {
    int m = 0, d = 0, y = 0;
    char tail = 0;
    // A fourth match is allowed, so a date-time text yields its date part.
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) >= 3 && ValidDate(y, m, d))
        return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) == 3 && ValidDate(y, m, d))
        return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    return std::nullopt;
}

std::optional<DeviceDate::TimePoint> DeviceDate::ParseDateTime(const std::string& text) {
    std::tm tm{};
    int m = 0, d = 0, y = 0, hh = 0, mm = 0, ss = 0;
    char ampm[3] = {};
    int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &m, &d, &y, &hh, &mm, &ss, ampm);
    if (n >= 6 && ValidDate(y, m, d) && hh >= 0 && hh <= 23 && mm >= 0 && mm < 60 && ss >= 0 && ss < 61) {
        const std::string half = ampm;
        // 6 PM becomes 18, 12 PM stays 12 and 12 AM becomes 0; without a marker the hour is taken
        // as 24-hour.
        if (n == 7 && (half == "PM" || half == "pm") && hh < 12) hh += 12;
        if (n == 7 && (half == "AM" || half == "am") && hh == 12) hh = 0;
    } else if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) == 6 && ValidDate(y, m, d)) {
    } else {
        return std::nullopt;
    }
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    // A negative value lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t s = std::mktime(&tm);
    if (s == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(s);
}

}  // namespace Quillora::Helpers
