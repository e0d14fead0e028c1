/*
 * Reads and writes the stored state of the rewards: one row per avatar for the calendar, the packs
 * and the chest, and one per avatar and game for install rewards. A missing row reads as a player
 * who has claimed nothing, and the first save creates it. Nothing here commits; the caller's
 * transaction joins these writes with the avatar's.
 */
#include "game/RewardStore.h"

namespace quillora::server::game {

RewardStore::Calendar RewardStore::CalendarOf(Session& s, std::int64_t avatarId)
{
    Calendar c;
    auto q = s.Prepare("SELECT streak, last_day FROM reward_calendar WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    if (q.Step()) {
        c.streak = static_cast<int>(q.Int(0));
        c.lastDay = q.Int(1);
    }
    return c;
}

bool RewardStore::SaveCalendar(Session& s, std::int64_t avatarId, const Calendar& c, std::int64_t now)
{
    return s
        .Prepare("INSERT INTO reward_calendar(avatar_id, streak, last_day, claimed_at) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT(avatar_id) DO UPDATE SET streak = excluded.streak, last_day = excluded.last_day, "
                 "claimed_at = excluded.claimed_at")
        .Bind(1, avatarId)
        .Bind(2, std::int64_t(c.streak))
        .Bind(3, c.lastDay)
        .Bind(4, now)
        .Run();
}

// A row of another day does not match, so the count starts at 0 each day without a reset job.
int RewardStore::FreePaOpened(Session& s, std::int64_t avatarId, std::int64_t day)
{
    auto q = s.Prepare("SELECT opened FROM reward_free_pa WHERE avatar_id = ? AND day = ?");
    q.Bind(1, avatarId).Bind(2, day);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// The conflict is on the avatar alone, so a new day overwrites the old day's row.
bool RewardStore::SaveFreePaOpened(Session& s, std::int64_t avatarId, std::int64_t day, int opened)
{
    return s
        .Prepare("INSERT INTO reward_free_pa(avatar_id, day, opened) VALUES (?, ?, ?) "
                 "ON CONFLICT(avatar_id) DO UPDATE SET day = excluded.day, opened = excluded.opened")
        .Bind(1, avatarId)
        .Bind(2, day)
        .Bind(3, std::int64_t(opened))
        .Run();
}

// The 0 for a missing row lies before the current time, which callers read as a chest that is
// ready.
std::int64_t RewardStore::CoinsChestNextAt(Session& s, std::int64_t avatarId)
{
    auto q = s.Prepare("SELECT next_at FROM reward_coins_chest WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    return q.Step() ? q.Int(0) : 0;
}

bool RewardStore::SaveCoinsChestNextAt(Session& s, std::int64_t avatarId, std::int64_t nextAt)
{
    return s
        .Prepare("INSERT INTO reward_coins_chest(avatar_id, next_at) VALUES (?, ?) "
                 "ON CONFLICT(avatar_id) DO UPDATE SET next_at = excluded.next_at")
        .Bind(1, avatarId)
        .Bind(2, nextAt)
        .Run();
}

// The insert itself decides who claims first: a new row reports one change, a repeated claim hits
// the conflict and reports none. This leaves no gap between a check and a write.
bool RewardStore::ClaimIncentiveOnce(Session& s, std::int64_t avatarId, int gameId, std::int64_t now)
{
    bool ran = s.Prepare("INSERT INTO incentive_claims(avatar_id, game_id, claimed_at) VALUES (?, ?, ?) "
                         "ON CONFLICT(avatar_id, game_id) DO NOTHING")
                   .Bind(1, avatarId)
                   .Bind(2, std::int64_t(gameId))
                   .Bind(3, now)
                   .Run();
    return ran && s.Changes() == 1;
}

// Only tells whether the claim exists; granting relies on the insert above.
bool RewardStore::IncentiveClaimed(Session& s, std::int64_t avatarId, int gameId)
{
    auto q = s.Prepare("SELECT 1 FROM incentive_claims WHERE avatar_id = ? AND game_id = ?");
    q.Bind(1, avatarId).Bind(2, std::int64_t(gameId));
    return q.Step();
}

} // namespace quillora::server::game
