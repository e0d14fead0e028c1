#include <gtest/gtest.h>

#include "TestServer.h"
#include "game/ChapterService.h"

namespace quillora::server::testing::answer_replay_test {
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

// A keyed answer's document is made before its write transaction. When the
// player's state moves on in between, the transaction must not use it: the
// reply (and the one stored for the key) is the one the state at commit gives.
TEST_F(AnswerReplayTest, ADocumentPreparedFromAnOutdatedStateIsNotUsed)
{
    game::ChapterService chapters(server.App());
    game::RequestInfo info;
    info.baseUrl = "http://127.0.0.1:" + std::to_string(server.Port());
    info.token = token;
    const std::optional<std::string> typed = "Pebble";
    const std::int64_t now = server.App().Clock().Now();

    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"another-answer", [&] { ASSERT_EQ(Answer("meanwhile").status, 200); }},
        {"coins-granted", [&] { server.Sql("UPDATE avatars SET coins = coins + 7"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.idempotencyKey = std::string("prepared-") + c.name;
        auto prepared = chapters.PrepareAnswer(info, 1, typed, now);
        ASSERT_TRUE(prepared);
        const json preparedPayload = json::parse(prepared->payload);
        c.meanwhile();

        // What the state at commit gives, told by a player in the same state
        // who answers without anything prepared.
        auto avatarBefore = server.Call("GET", server.Base() + "items/all/dressing", token).body["session"]["avatar"];
        auto reply = chapters.Answer(info, 1, typed, now, std::move(prepared));
        ASSERT_EQ(reply.status, 200);
        const json payload = json::parse(reply.payloadText);
        ASSERT_TRUE(reply.avatar);
        EXPECT_EQ(reply.avatar->coins, avatarBefore["coins"].get<int>());
        if (std::string(c.name) == "another-answer")
            EXPECT_NE(payload["plan"]["id"], preparedPayload["plan"]["id"]);
        else
            EXPECT_EQ(payload, preparedPayload);

        // The key replays exactly that reply.
        auto replay = Answer(info.idempotencyKey);
        EXPECT_EQ(replay.body["payload"], payload);
        EXPECT_EQ(replay.raw.find(reply.payloadText) != std::string::npos, true) << "the stored reply is the same text";
        EXPECT_EQ(replay.body["session"]["avatar"]["coins"], reply.avatar->coins);
    }
}

} // namespace
} // namespace quillora::server::testing::answer_replay_test
