#include <gtest/gtest.h>

#include "TestServer.h"
#include "game/ReplayStore.h"

namespace quillora::server::testing::idempotent_spend_test {
namespace {

using nlohmann::json;

class IdempotentSpendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        token = server.NewGuest("spender");
        // The chapter has to be started first, because the UPDATE below changes only rows that
        // already exist.
        ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
        // The chapter is over with its reward waiting, as after playing it to the end.
        server.Sql("UPDATE progress SET completed = 1, ever_completed = 1, reward_pending = 1");
    }

    // An empty key leaves the header out altogether instead of sending it blank.
    TestServer::Result Keyed(const std::string& method, const std::string& path, const std::string& key)
    {
        httplib::Headers h;
        if (!key.empty())
            h.emplace("Idempotency-Key", key);
        return server.Call(method, server.Base() + path, token, "", "application/json; charset=UTF-8", h);
    }
    // Reads the daily energy only, so the differences computed below do not include premium
    // energy.
    int Energy()
    {
        auto r = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped", token);
        return r.body["session"]["avatar"]["energy_daily"].get<int>();
    }

    TestServer server;
    std::string token;
};

TEST_F(IdempotentSpendTest, RetriedRestartsAreChargedOnce)
{
    const int before = Energy();
    auto first = Keyed("PUT", "chapters/1/restart", "restart-a");
    ASSERT_EQ(first.status, 200) << first.raw;
    const int charged = before - Energy();
    // With a charge of zero the comparisons below would hold even if each retry were charged.
    ASSERT_GT(charged, 0);
    for (int retry = 0; retry < 3; ++retry) {
        auto again = Keyed("PUT", "chapters/1/restart", "restart-a");
        EXPECT_EQ(again.status, 200);
        EXPECT_EQ(again.body["payload"], first.body["payload"]);
    }
    EXPECT_EQ(before - Energy(), charged);

    // A second restart the player asked for is a new key and is charged; the first key, resent
    // after it, still changes nothing.
    server.Sql("UPDATE progress SET completed = 1");
    ASSERT_EQ(Keyed("PUT", "chapters/1/restart", "restart-b").status, 200);
    EXPECT_EQ(before - Energy(), 2 * charged);
    EXPECT_EQ(Keyed("PUT", "chapters/1/restart", "restart-a").status, 200);
    EXPECT_EQ(before - Energy(), 2 * charged);
    // The key of a restart answers nothing else: an answer under it is a new answer.
    EXPECT_NE(Keyed("PUT", "chapters/current/answer?value=1", "restart-a").body["payload"], first.body["payload"]);
}

TEST_F(IdempotentSpendTest, ARetriedRewardGrantRepeatsItsReplyAndGrantsOnce)
{
    const int before = Energy();
    auto grant = Keyed("GET", "rewards/current/chapter", "reward-1");
    ASSERT_EQ(grant.status, 200) << grant.raw;
    const int reward = grant.body["payload"]["reward"].get<int>();
    auto retry = Keyed("GET", "rewards/current/chapter", "reward-1");
    EXPECT_EQ(retry.status, 200) << retry.raw;
    EXPECT_EQ(retry.body["payload"], grant.body["payload"]);
    EXPECT_EQ(Energy(), before + reward);
    // A new key finds no reward waiting and gets 400, so the 200 for the retry came from the kept
    // reply and not from a second grant.
    EXPECT_EQ(Keyed("GET", "rewards/current/chapter", "reward-2").status, 400) << "nothing left to collect";
    EXPECT_EQ(Keyed("GET", "rewards/current/chapter", "").status, 400);
}

TEST_F(IdempotentSpendTest, KeysAreKeptByTheHundredAndForgottenAfterTheirRetention)
{
    auto s = server.App().Database().Lock();
    auto a = s.Prepare("SELECT id FROM avatars");
    ASSERT_TRUE(a.Step());
    const std::int64_t avatar = a.Int(0);
    using game::ReplayStore;
    game::Reply reply;
    reply.payload = json {{"n", 1}};
    std::int64_t now = 1000;
    // Saves ten keys more than the limit, each one second after the last. The ten oldest, k0 to
    // k9, have to go, which makes k10 the oldest one kept.
    for (int i = 0; i < ReplayStore::MAX_KEYS_PER_AVATAR + 10; ++i)
        ASSERT_TRUE(ReplayStore::Save(s, avatar, "answer", "k" + std::to_string(i), reply, ++now));
    EXPECT_FALSE(ReplayStore::Find(s, avatar, "answer", "k0")) << "the oldest keys go past the count";
    EXPECT_TRUE(ReplayStore::Find(s, avatar, "answer", "k10"));
    EXPECT_TRUE(ReplayStore::Find(s, avatar, "answer", "k" + std::to_string(ReplayStore::MAX_KEYS_PER_AVATAR + 9)));
    EXPECT_FALSE(ReplayStore::Find(s, avatar, "restart:1", "k10")) << "a key belongs to one operation";
    // Find takes no time, so old keys are seen to go only after a later Save. This one comes one
    // second past the retention of the newest key before it, so that all the earlier ones are too
    // old.
    ASSERT_TRUE(ReplayStore::Save(s, avatar, "answer", "late", reply, now + ReplayStore::RETENTION_SECONDS + 1));
    EXPECT_FALSE(ReplayStore::Find(s, avatar, "answer", "k209"));
    EXPECT_TRUE(ReplayStore::Find(s, avatar, "answer", "late"));
}

} // namespace
} // namespace quillora::server::testing::idempotent_spend_test
