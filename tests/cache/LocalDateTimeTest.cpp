/*
 * Checks that a time point survives being written as text with the machine's own offset and read
 * back. Parsing is then run over a table of accepted and rejected spellings, where a rejected one
 * gives an empty optional. The expected values hold in whatever time zone the tests run.
 */
#include "cache/LocalDateTime.h"

#include <gtest/gtest.h>

namespace {

using Quillora::Helpers::DateTime;
using Quillora::Helpers::LocalDateTime;

TEST(LocalDateTime, FormatsWithTheLocalOffsetAndRoundTrips) {
    DateTime t = std::chrono::system_clock::from_time_t(1714554000) + std::chrono::microseconds(123456);
    // The 33 characters are 19 for date and time, 8 for the point and seven digits, and 6 for the
    // offset, which puts its sign at index 27.
    std::string text = LocalDateTime::Format(t);
    // "2024-05-01T..:..:00.1234560+hh:mm"
    ASSERT_EQ(text.size(), 33u) << text;
    EXPECT_EQ(text.substr(19, 8), ".1234560");
    EXPECT_TRUE(text[27] == '+' || text[27] == '-');
    EXPECT_EQ(LocalDateTime::Parse(text), t);
}

TEST(LocalDateTime, ParsesTheCommonForms) {
    const DateTime base = std::chrono::system_clock::from_time_t(1714554000);
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // 11:30 at +02:30 and 04:00 at -05:00 are both 09:00 UTC. Digits past the seventh are cut, not
    // rounded: .123456789 becomes 123456 microseconds and 700 nanoseconds.
    std::vector<Case> cases{
        {"2024-05-01T09:00:00Z", base},
        {"2024-05-01T09:00:00+00:00", base},
        {"2024-05-01T11:30:00+02:30", base},
        {"2024-05-01T04:00:00-05:00", base},
        {"2024-05-01T09:00:00.5Z", base + std::chrono::milliseconds(500)},
        {"2024-05-01T09:00:00.123456789Z", base + std::chrono::microseconds(123456) + std::chrono::nanoseconds(700)},
        {"2024-05-01 09:00:00Z", std::nullopt},
        {"2024-13-01T09:00:00Z", std::nullopt},
        {"2024-05-01T09:00:00+0200", std::nullopt},
        {"2024-05-01T09:00:00Zjunk", std::nullopt},
        {"2024-05-01T09:00:00.Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalDateTime::Parse(c.text), c.expected);
    }
    // Without an offset the text is local time.
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 9;
    // -1 lets mktime work out whether summer time applies; 0 would be an hour off where it does.
    local.tm_isdst = -1;
    EXPECT_EQ(LocalDateTime::Parse("2024-05-01T09:00:00"), std::chrono::system_clock::from_time_t(std::mktime(&local)));
}

}  // namespace
