#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/Connection.h"

namespace quillora::server::game {

// The stored state of the free-energy rewards, one row per avatar and kind.
class RewardStore {
public:
    using Session = db::Connection::Session;

    struct Calendar {
        int streak = 0; // days claimed in a row, 1..7
        std::int64_t lastDay = -1; // the day of the last claim
    };
    static Calendar CalendarOf(Session& s, std::int64_t avatarId);
    static bool SaveCalendar(Session& s, std::int64_t avatarId, const Calendar& c, std::int64_t now);

    // Packs opened on `day` (0 when the stored day is another one).
    static int FreePaOpened(Session& s, std::int64_t avatarId, std::int64_t day);
    static bool SaveFreePaOpened(Session& s, std::int64_t avatarId, std::int64_t day, int opened);

    // When the coins chest may be opened next (0: now).
    static std::int64_t CoinsChestNextAt(Session& s, std::int64_t avatarId);
    static bool SaveCoinsChestNextAt(Session& s, std::int64_t avatarId, std::int64_t nextAt);

    // True when this call recorded the claim (false: it was claimed before, or it failed).
    static bool ClaimIncentiveOnce(Session& s, std::int64_t avatarId, int gameId, std::int64_t now);
    static bool IncentiveClaimed(Session& s, std::int64_t avatarId, int gameId);
};

} // namespace quillora::server::game
