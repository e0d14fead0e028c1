/*
 * Checks the daily calendar, rewarded videos, free packs, the coins chest, the install offer and
 * the promotion records through HTTP calls to a test server. SetUp puts the server's clock at
 * 10:00 UTC on DAY0 and signs in a new guest, whose token and avatar id the helpers put into their
 * requests. A video reward takes two calls: Grant plays the advert network's signed callback, and
 * the claim that follows uses the grant. Days, countdowns and expiry are reached by moving the
 * clock instead of waiting.
 */
#include <gtest/gtest.h>

#include "TestServer.h"
#include "game/RewardRules.h"
#include "http/DressUpRoutes.h"

namespace quillora::server::testing::rewards_api_test {
namespace {

using game::RewardRules;
using nlohmann::json;

// A whole number of days, so DAY0 + n * 86400 is the midnight n days later and the offsets in the
// tests read as a day plus a time of day.
const std::int64_t DAY0 = 20000LL * 86400; // midnight UTC
const char* KEY = "rewards-callback-key";

// One guest on a server whose clock the test moves.
class RewardsApiTest : public ::testing::Test {
protected:
    // The advert network's key, read when the server starts.
    static void SetUpTestSuite() { setenv(http::DressUpRoutes::CALLBACK_KEY_ENV, KEY, 1); }
    static void TearDownTestSuite() { unsetenv(http::DressUpRoutes::CALLBACK_KEY_ENV); }

    void SetUp() override
    {
        // The clock is set before the guest is made, so that nothing about the guest depends on
        // the real time.
        SetClock(DAY0 + 10 * 3600);
        token = server.NewGuest("rewards-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // This first request goes out with avatarId still 0. Only the session part of the answer
        // is used, which names the avatar that belongs to the token.
        avatarId = Calendar().body["session"]["avatar"]["id"].get<std::int64_t>();
    }

    // ASSERT needs a void function and leaves only this one: a failed clock change is reported,
    // but the test that called goes on.
    void SetClock(std::int64_t t)
    {
        auto r = server.Call("POST", "/__test/clock", "", json {{"now", t}}.dump());
        ASSERT_EQ(r.status, 200) << r.raw;
    }
    TestServer::Result Calendar()
    {
        return server.Call("GET", server.Base() + "rewards/" + std::to_string(avatarId) + "/calendar" + Q, token);
    }
    TestServer::Result Claim(bool video)
    {
        return server.Call("GET",
            server.Base() + "avatars/" + std::to_string(avatarId) + "/connectRewards" + Q + "&rewardVideo=" + (video ? "1" : "0"), token);
    }
    // The advert network confirms a rewarded video of `placement` through its signed callback.
    TestServer::Result Grant(const std::string& placement)
    {
        // The signature is made over this exact string, so what is signed and what is sent must
        // stay the same text in the same order. The counter gives rewards-txn-1, rewards-txn-2 and
        // so on, which keeps repeated grants of one placement separate transactions.
        const std::string msg = "avatar_id=" + std::to_string(avatarId) + "&placement=" + placement + "&transaction_id=rewards-txn-" +
            std::to_string(++transactions);
        return server.Call(
            "GET", std::string(http::DressUpRoutes::CALLBACK_PATH) + "?" + msg + "&signature=" + http::DressUpRoutes::Sign(KEY, msg));
    }
    // The client's question after the video: is a grant waiting for `placement`?
    TestServer::Result Check(const std::string& placement)
    {
        return server.Call("POST", server.Base() + "avatars/current/video/static/rewards" + Q + "&placement=" + placement, token);
    }
    TestServer::Result Coins() { return server.Call("PUT", server.Base() + "rewards/" + std::to_string(avatarId) + "/coins" + Q, token); }
    static int Energy(const TestServer::Result& r) { return r.body["session"]["avatar"]["energy_daily"].get<int>(); }
    // Both halves are needed: a status other than 200 with an empty error list does not pass as a
    // refusal.
    static bool Refused(const TestServer::Result& r) { return r.status != 200 && !r.body["errors"].empty(); }

    TestServer server;
    std::string token;
    std::int64_t avatarId = 0;
    int transactions = 0;
};

TEST_F(RewardsApiTest, CalendarClaimsOncePerUtcDayAndMissedDaysStartAgain)
{
    struct Step {
        std::int64_t at; // seconds after DAY0
        int dayReward; // energy the claim gives
        const char* why;
    };
    // Days 1 and 2 give the same energy, so it is the third row that shows the run being counted.
    // The last row leaves offsets 3 and 4 unclaimed, which breaks the run.
    const Step steps[] = {
        {10 * 3600, 1, "first claim: day 1"},
        {86400 + 60, 1, "next day just after midnight: day 2"},
        {2 * 86400 + 23 * 3600, 2, "late on the third day: day 3"},
        {5 * 86400, 1, "two days missed: back to day 1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        SetClock(DAY0 + step.at);
        auto before = Calendar();
        // A timer of 0 means the day's claim is open; after the claim it counts the seconds to the
        // next UTC midnight.
        EXPECT_EQ(before.body["payload"]["timer"], 0);
        EXPECT_EQ(before.body["payload"]["current"]["reward"], step.dayReward);
        auto claim = Claim(false);
        ASSERT_EQ(claim.status, 200) << claim.raw;
        EXPECT_EQ(claim.body["payload"]["energy"], step.dayReward);
        EXPECT_EQ(Energy(claim), Energy(before) + step.dayReward);

        // The clock has not moved, so this claim falls on the same UTC day. The refusal still
        // carries the session, from which the energy is read.
        auto again = Claim(false);
        EXPECT_TRUE(Refused(again)) << again.raw;
        EXPECT_EQ(Energy(again), Energy(claim)) << "a refused claim gives nothing";
        auto after = Calendar();
        // For the third row, 23:00 on its day, the remainder is 82800, which leaves 86400 - 82800
        // = 3600 seconds.
        const std::int64_t toMidnight = RewardRules::DAY - (step.at % RewardRules::DAY);
        EXPECT_EQ(after.body["payload"]["timer"], toMidnight);
    }
}

TEST_F(RewardsApiTest, CalendarMarksClaimedDaysAndWrapsAfterTheSeventh)
{
    for (int d = 0; d < RewardRules::CALENDAR_DAYS; ++d) {
        SetClock(DAY0 + d * 86400 + 3600);
        ASSERT_EQ(Claim(false).status, 200) << "day " << d + 1;
        auto cal = Calendar().body["payload"];
        // After the claim with d = 2, entries 0, 1 and 2 are completed and the later ones are not.
        for (int i = 0; i < RewardRules::CALENDAR_DAYS; ++i)
            EXPECT_EQ(cal["calendar"][i]["completed"].get<bool>(), i <= d) << "after day " << d + 1 << ", entry " << i;
    }
    // This is the day right after the seventh claim. No day was missed, so the fresh calendar
    // comes from reaching its end and not from a gap.
    SetClock(DAY0 + 7 * 86400 + 3600);
    auto cal = Calendar().body["payload"];
    EXPECT_FALSE(cal["calendar"][0]["completed"].get<bool>()) << "a new week starts";
    EXPECT_EQ(cal["current"]["reward"], RewardRules::CALENDAR_ENERGY[0]);
}

TEST_F(RewardsApiTest, VideoAmountNeedsARecordedGrantOfThatPlace)
{
    auto before = Calendar();
    // The amount offered is kept from before any claim, to be compared with what the claim really
    // pays.
    const int videoAmount = before.body["payload"]["rewardVideo"].get<int>();
    EXPECT_EQ(videoAmount, RewardRules::CALENDAR_ENERGY[0] * RewardRules::CALENDAR_VIDEO_FACTOR);

    EXPECT_TRUE(Refused(Claim(true))) << "no video watched";
    ASSERT_EQ(Grant("freepa").status, 200);
    EXPECT_TRUE(Refused(Claim(true))) << "a grant of another place does not count";

    ASSERT_EQ(Grant("calendar").status, 200);
    // The grant was recorded at 10:00, where SetUp left the clock, so this is one second past its
    // lifetime.
    SetClock(DAY0 + 10 * 3600 + RewardRules::GRANT_LIFETIME + 1);
    EXPECT_TRUE(Refused(Claim(true))) << "the grant has expired";

    ASSERT_EQ(Grant("calendar").status, 200);
    auto claim = Claim(true);
    ASSERT_EQ(claim.status, 200) << claim.raw;
    EXPECT_EQ(claim.body["payload"]["energy"], videoAmount);
    // Measured against the reading taken at the start, so energy wrongly given by one of the three
    // refused claims would show up here too.
    EXPECT_EQ(Energy(claim), Energy(before) + videoAmount);

    EXPECT_EQ(Grant("chapter-end").status, 403) << "unknown place";
}

TEST_F(RewardsApiTest, VideoGrantsStopAtTheDailyCapAndComeBackTomorrow)
{
    // Grants count towards the cap when they are recorded; none of these is ever claimed.
    for (int i = 0; i < RewardRules::DAILY_VIDEO_CAP; ++i)
        ASSERT_EQ(Grant("coins").status, 200) << i;
    auto over = Grant("coins");
    EXPECT_EQ(over.status, 429) << over.raw;
    // One minute after midnight is only 14 hours and 1 minute after the grants, so this passes
    // only if the count follows the UTC day; a sliding window of 24 hours would still refuse.
    SetClock(DAY0 + 86400 + 60);
    EXPECT_EQ(Grant("coins").status, 200);
}

// Check answers 200 when a grant is waiting, 400 when none is, and 429 when none is waiting and
// the day's cap is used up.
TEST_F(RewardsApiTest, TheClientsWordRecordsNoGrantAndOneCapCoversShopAndRewards)
{
    auto asked = Check("calendar");
    EXPECT_EQ(asked.status, 400) << asked.raw;
    EXPECT_TRUE(Refused(Claim(true))) << "asking after a video grants nothing";

    ASSERT_EQ(Grant("calendar").status, 200);
    auto waiting = Check("calendar");
    ASSERT_EQ(waiting.status, 200) << waiting.raw;
    EXPECT_EQ(waiting.body["payload"]["left_today"], RewardRules::DAILY_VIDEO_CAP - 1);
    // The claim succeeds after Check has seen the grant, so asking does not use it up; claiming
    // does.
    ASSERT_EQ(Claim(true).status, 200);
    EXPECT_EQ(Check("calendar").status, 400) << "the grant was used once";

    // The shop's grants count against the same daily cap.
    for (int i = 1; i < RewardRules::DAILY_VIDEO_CAP; ++i)
        ASSERT_EQ(Grant(i % 2 ? "dressup" : "coins").status, 200) << i;
    // The calendar grant and the DAILY_VIDEO_CAP - 1 grants of the loop, which starts at 1 for
    // that reason, fill the cap together. A placement not used so far today is refused as well.
    EXPECT_EQ(Grant("freepa").status, 429);
    EXPECT_EQ(Check("freepa").status, 429);
}

TEST_F(RewardsApiTest, FreePaPacksOpenInOrderOneVideoEach)
{
    auto list = server.Call("GET", server.Base() + "rewards/open/ads" + Q, token).body["payload"];
    ASSERT_EQ(list.size(), RewardRules::FREE_PA_PACKS.size());
    EXPECT_FALSE(list[0]["locked"].get<bool>());
    EXPECT_TRUE(list[1]["locked"].get<bool>());

    // The request names no pack; the server opens the next one in order.
    auto collect = [&] { return server.Call("PUT", server.Base() + "rewards/open/ads" + Q, token); };
    EXPECT_TRUE(Refused(collect())) << "no video watched";
    // Each round needs a grant of its own, because opening a pack uses one up.
    for (size_t i = 0; i < RewardRules::FREE_PA_PACKS.size(); ++i) {
        ASSERT_EQ(Grant("freepa").status, 200);
        auto r = collect();
        ASSERT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body["payload"]["reward"], RewardRules::FREE_PA_PACKS[i]);
    }
    list = server.Call("GET", server.Base() + "rewards/open/ads" + Q, token).body["payload"];
    for (const auto& pack : list)
        EXPECT_TRUE(pack["opened"].get<bool>());
    // With a fresh grant waiting, the refusal can only come from the packs having run out. The
    // test makes one grant more than there are packs, so DAILY_VIDEO_CAP must be larger than the
    // number of packs.
    ASSERT_EQ(Grant("freepa").status, 200);
    EXPECT_TRUE(Refused(collect())) << "every pack of the day is open";

    SetClock(DAY0 + 86400 + 60);
    list = server.Call("GET", server.Base() + "rewards/open/ads" + Q, token).body["payload"];
    EXPECT_FALSE(list[0]["opened"].get<bool>()) << "new packs the next day";
}

TEST_F(RewardsApiTest, CoinsChestOpensWithAVideoWhenItsCountdownHasRunOut)
{
    EXPECT_EQ(Calendar().body["payload"]["coins_chest"]["timer"], 0);
    EXPECT_TRUE(Refused(Coins())) << "no video watched";
    ASSERT_EQ(Grant("coins").status, 200);
    auto open = Coins();
    ASSERT_EQ(open.status, 200) << open.raw;
    EXPECT_EQ(open.body["payload"]["reward"], RewardRules::COINS_CHEST_REWARD);
    const int coins = open.body["session"]["avatar"]["coins"].get<int>();

    // The new grant rules out a missing video as the cause of the refusal, which leaves the
    // countdown.
    ASSERT_EQ(Grant("coins").status, 200);
    auto early = Coins();
    EXPECT_TRUE(Refused(early)) << "the countdown runs";
    EXPECT_EQ(early.body["session"]["avatar"]["coins"], coins);
    // The clock has stood still since the chest was opened, so the whole cooldown is left.
    EXPECT_EQ(Calendar().body["payload"]["coins_chest"]["timer"], RewardRules::COINS_CHEST_COOLDOWN);

    // Both sides of the limit: one second before the end the timer shows 1, and at the exact
    // second of the end the chest opens.
    SetClock(DAY0 + 10 * 3600 + RewardRules::COINS_CHEST_COOLDOWN - 1);
    EXPECT_EQ(Calendar().body["payload"]["coins_chest"]["timer"], 1);
    SetClock(DAY0 + 10 * 3600 + RewardRules::COINS_CHEST_COOLDOWN);
    ASSERT_EQ(Grant("coins").status, 200);
    auto later = Coins();
    ASSERT_EQ(later.status, 200) << later.raw;
    EXPECT_EQ(later.body["session"]["avatar"]["coins"], coins + RewardRules::COINS_CHEST_REWARD);
}

TEST_F(RewardsApiTest, OtherAvatarsAndSignedOutCallersAreRefused)
{
    // The token is valid and only the avatar id is foreign, so the 403 is about whose avatar it
    // is, not about signing in.
    auto other =
        server.Call("GET", server.Base() + "avatars/" + std::to_string(avatarId + 1000) + "/connectRewards" + Q + "&rewardVideo=0", token);
    EXPECT_EQ(other.status, 403) << other.raw;
    // Without a token the answer tells the client to sign out through the failback part; the
    // status is not checked here.
    auto anonymous = server.Call("GET", server.Base() + "rewards/" + std::to_string(avatarId) + "/calendar" + Q);
    EXPECT_TRUE(anonymous.body["failback"]["logout"].get<bool>()) << anonymous.raw;
}

TEST_F(RewardsApiTest, InstallRewardIsGivenOnce)
{
    auto offer = server.Call("GET", server.Base() + "promote/incentive/story", token);
    ASSERT_EQ(offer.status, 200) << offer.raw;
    const auto game = offer.body["payload"]["game"];
    ASSERT_TRUE(game.is_object());
    EXPECT_NE(game["icon"].get<std::string>().find("/assets/art/promote/icon.png"), std::string::npos);
    // The claim path ends in the id taken from the offer, so the test does not depend on which
    // game is on offer.
    const std::string claimPath = server.Base() + "promote/incentive/story/" + std::to_string(game["id"].get<int>());

    auto first = server.Call("POST", claimPath, token);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(Energy(first), Energy(offer) + 3);
    auto second = server.Call("POST", claimPath, token);
    EXPECT_TRUE(Refused(second));
    EXPECT_EQ(Energy(second), Energy(first));
    // Once claimed, the offer still answers, but with a null game. An id that is not on offer
    // gives 404 instead.
    EXPECT_TRUE(server.Call("GET", server.Base() + "promote/incentive/story", token).body["payload"]["game"].is_null());
    EXPECT_EQ(server.Call("POST", server.Base() + "promote/incentive/story/999", token).status, 404);
}

TEST_F(RewardsApiTest, PromotionRecordsAndTheVideoAreServed)
{
    auto details = server.Call("GET", server.Base() + "promote/current/games" + Q);
    ASSERT_EQ(details.status, 200) << "the start-up interstitial asks without a sign-in: " << details.raw;
    EXPECT_FALSE(details.body["payload"]["item"]["store"]["android"].get<std::string>().empty());

    auto promo = server.Call("GET", server.Base() + "promote/current/crossPromotion" + Q, token);
    ASSERT_EQ(promo.status, 200) << promo.raw;
    std::string video = promo.body["payload"]["video"].get<std::string>();
    // The record holds a full address, while the request needs a path on this test server, so
    // whatever stands before /assets/ is cut off.
    auto at = video.find("/assets/");
    ASSERT_NE(at, std::string::npos);
    auto file = server.Call("GET", video.substr(at));
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.contentType, "video/mp4");
    // The size check keeps an empty or tiny answer with the right content type from passing.
    EXPECT_GT(file.raw.size(), 1000u);
}

} // namespace
} // namespace quillora::server::testing::rewards_api_test
