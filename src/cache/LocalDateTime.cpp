/*
 * Writes a time as local wall-clock text with seven fraction digits and its UTC offset, and reads
 * such text back to the same instant, whatever the time zone is by then. Parse walks the text with
 * one shared position that the small readers advance, and accepts it only if nothing is left over.
 */
#include "cache/LocalDateTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace Quillora::Helpers {

namespace {

using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;

// Moves pos only on success; after a failure out may hold a partial number.
bool ReadDigits(std::string_view s, size_t& pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string LocalDateTime::Format(DateTime t) {
    // Rounding down, not toward zero, keeps the fraction positive before 1970: -0.25 s becomes
    // second -1 plus 7500000 ticks.
    auto seconds = std::chrono::floor<std::chrono::seconds>(t);
    long long fraction = std::chrono::duration_cast<Ticks>(t - seconds).count();
    std::time_t tt = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&tt, &local);
    long offsetMinutes = local.tm_gmtoff / 60;
    char sign = offsetMinutes < 0 ? '-' : '+';
    // The sign is already kept apart, so the division and remainder work on a positive number:
    // -210 minutes prints as -03:30.
    if (offsetMinutes < 0) offsetMinutes = -offsetMinutes;
    char buf[128];  // room for every value the fields can hold, so nothing is cut
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, fraction, sign,
                  offsetMinutes / 60, offsetMinutes % 60);
    return buf;
}

std::optional<DateTime> LocalDateTime::Parse(std::string_view s) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, month) || !Expect(s, pos, '-') ||
        !ReadDigits(s, pos, 2, day) || !Expect(s, pos, 'T') || !ReadDigits(s, pos, 2, hour) || !Expect(s, pos, ':') ||
        !ReadDigits(s, pos, 2, minute) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;

    long long ticks = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        // The first digit is worth 1000000 ticks of 100 ns, so ".25" gives 2000000 + 500000 =
        // 2500000 ticks. Digits after the seventh are consumed but add nothing.
        long long scale = 1000000;
        size_t digits = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            if (digits < 7) {
                ticks += (s[pos] - '0') * scale;
                scale /= 10;
            }
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
    }

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    std::time_t utc;
    if (pos == s.size()) {
        // Text without a zone is local time; -1 lets mktime work out whether daylight saving
        // applies.
        fields.tm_isdst = -1;
        utc = std::mktime(&fields);
    } else if (s[pos] == 'Z' && pos + 1 == s.size()) {
        utc = timegm(&fields);
    } else if (s[pos] == '+' || s[pos] == '-') {
        int sign = s[pos] == '-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!ReadDigits(s, pos, 2, oh) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, om) || pos != s.size())
            return std::nullopt;
        // The fields are read as if UTC, then the offset is taken off: 12:00+02:00 loses 7200
        // seconds and becomes 10:00 UTC.
        utc = timegm(&fields) - sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    return std::chrono::time_point_cast<DateTime::duration>(std::chrono::system_clock::from_time_t(utc) + Ticks(ticks));
}

}  // namespace Quillora::Helpers
