#pragma once

#include <array>
#include <cstdint>

namespace quillora::server::game {

// The numbers of the free-energy screen. Days are UTC calendar days of the server clock
// (unix seconds / 86400), the same days as the daily energy refill.
struct RewardRules {
    // The calendar: seven days, one claim per day. A missed day starts it again at day 1;
    // after day 7 it starts again at day 1 as well.
    static constexpr int CALENDAR_DAYS = 7;
    static constexpr std::array<int, CALENDAR_DAYS> CALENDAR_ENERGY = {1, 1, 2, 2, 3, 3, 5};
    // Watching a video before the claim multiplies the day's energy.
    static constexpr int CALENDAR_VIDEO_FACTOR = 2;

    // Free-energy packs: each day three packs, opened in order, one rewarded video each.
    static constexpr std::array<int, 3> FREE_PA_PACKS = {1, 2, 3};

    // The coins chest: a video opens it once its countdown has run out.
    static constexpr int COINS_CHEST_REWARD = 15;
    static constexpr std::int64_t COINS_CHEST_COOLDOWN = 4 * 3600;

    // Rewarded-video grants: recorded when a video has been watched to its end, used by the
    // next claim of the same place within GRANT_LIFETIME, at most DAILY_VIDEO_CAP per day.
    static constexpr int DAILY_VIDEO_CAP = 12;
    static constexpr std::int64_t GRANT_LIFETIME = 15 * 60;

    static constexpr std::int64_t DAY = 86400;
    static std::int64_t DayOf(std::int64_t now) { return now >= 0 ? now / DAY : -1; }
    static std::int64_t SecondsToNextDay(std::int64_t now) { return DAY - (now % DAY); }
};

} // namespace quillora::server::game
