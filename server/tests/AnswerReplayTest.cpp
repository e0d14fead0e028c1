#include <gtest/gtest.h>

#include "TestServer.h"

namespace quillora::server::testing {
namespace {

using nlohmann::json;

class AnswerReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        token = server.NewGuest("replay-device");
        auto start = server.Call("PUT", server.Base() + "chapters/1/start", token);
        ASSERT_EQ(start.status, 200) << start.raw;
    }

    TestServer::Result Answer(const std::string& key, const std::string& who = "")
    {
        httplib::Headers h;
        if (!key.empty())
            h.emplace("Idempotency-Key", key);
        return server.Call(
            "PUT", server.Base() + "chapters/current/answer?value=1", who.empty() ? token : who, "", "application/json; charset=UTF-8", h);
    }

    TestServer server;
    std::string token;
};

TEST_F(AnswerReplayTest, ARepeatedKeyGetsTheFirstReplyAndDoesNotAdvance)
{
    auto first = Answer("key-1");
    ASSERT_EQ(first.status, 200) << first.raw;
    auto again = Answer("key-1");
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["payload"], first.body["payload"]);
    EXPECT_EQ(again.body["session"]["avatar"], first.body["session"]["avatar"]);

    // The next logical answer moves on from the step the first one reached, exactly once.
    auto next = Answer("key-2");
    auto unkeyed = Answer("");
    ASSERT_EQ(next.status, 200);
    EXPECT_NE(next.body["payload"], first.body["payload"]);
    EXPECT_NE(unkeyed.body["payload"], next.body["payload"]);
    // A keyless answer stores nothing, so the last keyed reply is still the one replayed.
    EXPECT_EQ(Answer("key-2").body["payload"], next.body["payload"]);
    // An older key resent late is still recognised: it replays its reply and advances nothing.
    EXPECT_EQ(Answer("key-1").body["payload"], first.body["payload"]);
}

TEST_F(AnswerReplayTest, KeysBelongToOneAvatarAndOddKeysAreIgnored)
{
    auto mine = Answer("shared-key");
    ASSERT_EQ(mine.status, 200);

    const std::string other = server.NewGuest("another-device");
    ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", other).status, 200);
    auto theirs = Answer("shared-key", other);
    ASSERT_EQ(theirs.status, 200);
    EXPECT_NE(theirs.body["session"]["avatar"]["id"], mine.body["session"]["avatar"]["id"]);

    auto spaced1 = Answer("has space");
    auto spaced2 = Answer("has space");
    EXPECT_NE(spaced1.body["payload"], spaced2.body["payload"]) << "an invalid key counts as none";
}

} // namespace
} // namespace quillora::server::testing
