/*
 * Answers the reward calls by reading a player's stored counters, working out what is due and
 * paying it in a transaction opened by SessionGuard::Begin. The three claims test their own
 * condition first (day not yet claimed, pack left, countdown over) and then hand over to Grant,
 * which spends the video grant, changes the avatar, stores the counter and commits. The calls that
 * list or check work out their answer with the same counters and rules, without paying anything.
 * Days come from RewardRules::DayOf, so the calendar, the packs and the video cap turn over
 * together.
 */
#include "game/RewardService.h"

#include "game/RewardedGrantStore.h"

#include "game/AccountStore.h"
#include "game/RewardRules.h"
#include "game/RewardStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {

// Consume and Waiting look grants up under these names, so a grant must be recorded under the same
// spelling to be found.
constexpr const char* PLACEMENT_CALENDAR = "calendar";
constexpr const char* PLACEMENT_FREE_PA = "freepa";
constexpr const char* PLACEMENT_COINS = "coins";

json AvatarJson(const Avatar& a)
{
    return {{"id", a.id}, {"energy_daily", a.energyDaily}, {"energy_premium", a.energyPremium}, {"coins", a.coins},
        {"chapter_id", a.chapterId}};
}

// Days already claimed in the running cycle: a claim yesterday keeps the streak, an older one
// (a missed day) or a finished cycle starts again from day 1.
int ClaimedInCycle(const RewardStore::Calendar& c, std::int64_t today)
{
    // Claimed today comes first and returns even a full streak of 7, so the calendar shows the
    // finished cycle until the day changes. The next day the same 7 fails the test below and gives
    // 0.
    if (c.lastDay == today)
        return c.streak;
    // With today = 100, a streak of 3 last claimed on day 99 stays 3; last claimed on day 98 it
    // falls through to 0.
    if (c.lastDay == today - 1 && c.streak < RewardRules::CALENDAR_DAYS)
        return c.streak;
    return 0;
}

} // namespace

bool RewardService::ValidPlacement(const std::string& placement)
{
    return placement == PLACEMENT_CALENDAR || placement == PLACEMENT_FREE_PA || placement == PLACEMENT_COINS;
}

// Adding an error text is also what makes Reply::Ok() false; the caller still has to return the
// reply itself.
void RewardService::Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

// Compares the avatar found through the token with the id the client named, so the id in the
// request cannot select another player's row.
bool RewardService::Own(Reply& reply, const RequestInfo& req, const Avatar& avatar, std::int64_t avatarId) const
{
    if (avatar.id == avatarId)
        return true;
    Refuse(reply, req, 403, "NOT_YOUR_AVATAR");
    return false;
}

bool RewardService::Grant(db::Connection::Session& s, Reply& reply, const RequestInfo& req, Avatar& avatar, const char* placement,
    std::int64_t now, const std::function<void(Avatar&)>& grant) const
{
    // The video is spent before anything is paid, so a call without a usable grant leaves avatar
    // and counters untouched. A null placement skips the test, as for the plain calendar claim.
    if (placement && !RewardedGrantStore::Consume(s, avatar.id, placement, now, RewardRules::GRANT_LIFETIME)) {
        Refuse(reply, req, 400, "NO_VIDEO_WATCHED");
        return false;
    }
    // `grant` changes the avatar in memory and stores its own counter, so it has to run before
    // SaveAvatar; otherwise the counter would move on without the reward being stored.
    grant(avatar); // may go above the daily ceiling: the ceiling only limits the daily refill
    AccountStore::SaveAvatar(s, avatar);
    if (!s.Commit()) {
        // Drops the copy Authenticate put in the reply, so that a failed commit reports no avatar
        // state.
        reply.avatar.reset();
        Refuse(reply, req, 500, "SERVER_ERROR");
        return false;
    }
    // Authenticate copied the avatar before the reward was added; this replaces that copy with the
    // new totals.
    reply.avatar = avatar;
    return true;
}

// The calendar claim passes its amount as `energy` and the packs pass theirs as `reward`, with 0
// for the other. Call it after Grant, so that the nested avatar shows the paid totals.
json RewardService::OpenPayload(int energy, int reward, const Avatar& avatar)
{
    return {{"opened", "true"}, {"energy", energy}, {"reward", reward}, {"items", json::array()}, {"avatar", AvatarJson(avatar)}};
}

Reply RewardService::Calendar(const RequestInfo& req, std::int64_t avatarId)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    if (!Own(reply, req, player->avatar, avatarId))
        return reply;
    const std::int64_t now = app_.Clock().Now();
    const std::int64_t today = RewardRules::DayOf(now);
    const auto stored = RewardStore::CalendarOf(s, avatarId);
    const int claimed = ClaimedInCycle(stored, today);
    // `claimed` alone cannot tell this: a streak of 3 may have been claimed today or yesterday,
    // and the timer below differs between the two.
    const bool claimedToday = stored.lastDay == today;
    // Today's entry, or tomorrow's once today is claimed.
    const int currentIndex = claimed % RewardRules::CALENDAR_DAYS;

    json days = json::array();
    for (int i = 0; i < RewardRules::CALENDAR_DAYS; ++i) {
        const bool completed = i < claimed;
        days.push_back({{"days", i + 1}, {"name", app_.Messages().Get("CALENDAR_DAY", req.language) + " " + std::to_string(i + 1)},
            {"reward", RewardRules::CALENDAR_ENERGY[static_cast<size_t>(i)]}, {"bonus", 0}, {"completed", completed}});
    }
    // After a full cycle claimed today, `claimed` is 7 and the index wraps to 0. Day 1 is marked
    // completed in the list then, so the copy is reset to show it as the next one to claim.
    json current = days[static_cast<size_t>(currentIndex)];
    current["completed"] = false;
    const std::int64_t chestAt = RewardStore::CoinsChestNextAt(s, avatarId);
    // Nothing is claimed here, but Begin may have saved the daily energy refill in this
    // transaction, and the commit keeps it.
    s.Commit();
    // At index 3 the day's energy is 2, so `rewardVideo` is 4. The timer is 0 while today is
    // unclaimed; otherwise it counts to the next UTC midnight, for example 3600 at 23:00.
    reply.payload = {{"current", current}, {"calendar", days},
        {"rewardVideo", RewardRules::CALENDAR_ENERGY[static_cast<size_t>(currentIndex)] * RewardRules::CALENDAR_VIDEO_FACTOR},
        {"timer", claimedToday ? RewardRules::SecondsToNextDay(now) : 0},
        {"coins_chest", {{"timer", chestAt > now ? chestAt - now : 0}, {"reward", RewardRules::COINS_CHEST_REWARD}}}};
    return reply;
}

Reply RewardService::ClaimCalendar(const RequestInfo& req, std::int64_t avatarId, bool withVideo)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    Avatar& avatar = player->avatar;
    if (!Own(reply, req, avatar, avatarId))
        return reply;
    const std::int64_t now = app_.Clock().Now();
    const std::int64_t today = RewardRules::DayOf(now);
    auto calendar = RewardStore::CalendarOf(s, avatar.id);
    if (calendar.lastDay == today) {
        Refuse(reply, req, 400, "DAILY_REWARD_ALREADY_CLAIMED");
        return reply;
    }
    // The streak counts finished days, so it is also the zero-based index of the day to pay. A
    // streak of 3 from yesterday gives index 3, which pays 2 energy, or 4 with a video, and is
    // stored as streak 4.
    const int index = ClaimedInCycle(calendar, today) % RewardRules::CALENDAR_DAYS;
    int energy = RewardRules::CALENDAR_ENERGY[static_cast<size_t>(index)];
    if (withVideo)
        energy *= RewardRules::CALENDAR_VIDEO_FACTOR;
    calendar.streak = index + 1;
    calendar.lastDay = today;
    // `s` is a structured binding, which C++17 lambdas cannot capture directly, hence the named
    // reference `session`.
    if (!Grant(s, reply, req, avatar, withVideo ? PLACEMENT_CALENDAR : nullptr, now, [&, &session = s](Avatar& a) {
            a.energyDaily += energy;
            RewardStore::SaveCalendar(session, a.id, calendar, now);
        }))
        return reply;
    reply.payload = OpenPayload(energy, 0, avatar);
    return reply;
}

Reply RewardService::FreePaList(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const int opened = RewardStore::FreePaOpened(s, player->avatar.id, RewardRules::DayOf(app_.Clock().Now()));
    s.Commit();
    // With one pack opened, the first is opened, the second is neither opened nor locked and so is
    // next, and the third is locked.
    json packs = json::array();
    for (size_t i = 0; i < RewardRules::FREE_PA_PACKS.size(); ++i)
        packs.push_back({{"amount", RewardRules::FREE_PA_PACKS[i]}, {"opened", static_cast<int>(i) < opened},
            {"locked", static_cast<int>(i) > opened}});
    reply.payload = packs;
    return reply;
}

Reply RewardService::CollectFreePa(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    Avatar& avatar = player->avatar;
    const std::int64_t now = app_.Clock().Now();
    const std::int64_t today = RewardRules::DayOf(now);
    // The count belongs to `today`, so a new day starts again at 0 with no reset step.
    const int opened = RewardStore::FreePaOpened(s, avatar.id, today);
    if (opened >= static_cast<int>(RewardRules::FREE_PA_PACKS.size())) {
        Refuse(reply, req, 400, "NO_FREE_PA_LEFT");
        return reply;
    }
    // The number opened is the index of the next pack: with 2 opened this pays 3 energy and stores
    // 3, after which the test above refuses until the next day.
    const int reward = RewardRules::FREE_PA_PACKS[static_cast<size_t>(opened)];
    if (!Grant(s, reply, req, avatar, PLACEMENT_FREE_PA, now, [&, &session = s](Avatar& a) {
            a.energyDaily += reward;
            RewardStore::SaveFreePaOpened(session, a.id, today, opened + 1);
        }))
        return reply;
    reply.payload = OpenPayload(0, reward, avatar);
    return reply;
}

Reply RewardService::OpenCoinsChest(const RequestInfo& req, std::int64_t avatarId)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    Avatar& avatar = player->avatar;
    if (!Own(reply, req, avatar, avatarId))
        return reply;
    const std::int64_t now = app_.Clock().Now();
    // Tested before Grant, so that coming too early does not use up a watched video. A chest due
    // exactly now opens.
    if (RewardStore::CoinsChestNextAt(s, avatar.id) > now) {
        Refuse(reply, req, 400, "COINS_CHEST_NOT_READY");
        return reply;
    }
    if (!Grant(s, reply, req, avatar, PLACEMENT_COINS, now, [&, &session = s](Avatar& a) {
            a.coins += RewardRules::COINS_CHEST_REWARD;
            // The countdown runs from this opening, not from when the chest became ready, so
            // waiting longer earns no extra chest.
            RewardStore::SaveCoinsChestNextAt(session, a.id, now + RewardRules::COINS_CHEST_COOLDOWN);
        }))
        return reply;
    reply.payload = {{"reward", RewardRules::COINS_CHEST_REWARD}, {"timer", RewardRules::COINS_CHEST_COOLDOWN}, {"coins", avatar.coins}};
    return reply;
}

Reply RewardService::CheckVideoGrant(const RequestInfo& req, const std::string& placement)
{
    Reply reply;
    if (!ValidPlacement(placement)) {
        Refuse(reply, req, 400, "BAD_REQUEST");
        return reply;
    }
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const std::int64_t now = app_.Clock().Now();
    // The cap counts from UTC midnight: now = 100000 is day 1, giving the window from 86400 up to
    // but excluding 172800.
    const std::int64_t dayStart = RewardRules::DayOf(now) * RewardRules::DAY;
    const int count = RewardedGrantStore::CountBetween(s, player->avatar.id, dayStart, dayStart + RewardRules::DAY);
    // Waiting only looks, so the grant is still there for the claim that follows. It is asked
    // before the cap matters: a player at the cap with an unused grant still gets a success, with
    // `left_today` 0.
    if (!RewardedGrantStore::Waiting(s, player->avatar.id, placement, now, RewardRules::GRANT_LIFETIME)) {
        // Over the cap the advert network's confirmations are no longer recorded.
        Refuse(reply, req, count >= RewardRules::DAILY_VIDEO_CAP ? 429 : 400,
            count >= RewardRules::DAILY_VIDEO_CAP ? "VIDEO_LIMIT_REACHED" : "NO_VIDEO_WATCHED");
        return reply;
    }
    reply.payload = {{"placement", placement}, {"left_today", std::max(0, RewardRules::DAILY_VIDEO_CAP - count)}};
    return reply;
}

} // namespace quillora::server::game
