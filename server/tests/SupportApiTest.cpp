/*
 * Sends real HTTP requests to the contact, FAQ, collections and avatar routes and checks the
 * status codes, the JSON replies and the rows they leave. GoogleTest builds a new fixture for each
 * test, so each one has its own server, database and clock, and stored messages count from zero. A
 * token from NewGuest says which player is calling. Calls to the player routes without one are
 * expected to carry failback.logout in the reply.
 */
#include <gtest/gtest.h>

#include "TestServer.h"
#include "game/ContactStore.h"

namespace quillora::server::testing::support_api_test {
namespace {

using nlohmann::json;

class SupportApiTest : public ::testing::Test {
protected:
    // Posts one message and returns the parsed reply. The HTTP status is written only when
    // `status` is not null. The two category ids exclude each other: 1 and 0 is a contact, 0 and 1
    // a report, and both or neither is refused with 400.
    json Contact(const std::string& token, const std::string& email, const std::string& message, int contact = 1, int report = 0,
        int* status = nullptr, const std::string& language = "en-US")
    {
        json body = {{"email", email}, {"message", message}, {"username", ""}, {"contact_category_id", contact},
            {"report_category_id", report}, {"clientVersion", "0.1.0"}, {"platform", "android"}, {"device", "test"}, {"osVerion", "Linux"}};
        auto r = server.Call("POST", server.Base(language) + "contact" + Q, token, body.dump());
        if (status)
            *status = r.status;
        return r.body;
    }
    TestServer server;
};

TEST_F(SupportApiTest, FaqFollowsTheLanguageAndFallsBackToEnglish)
{
    // `auto` takes the body out of the temporary Result, so the references into `en` below stay
    // valid for the whole test.
    auto en = server.Call("GET", server.Base("en-US") + "contact/all/faq" + Q).body;
    auto fr = server.Call("GET", server.Base("fr-FR") + "contact/all/faq" + Q).body;
    auto de = server.Call("GET", server.Base("de-DE") + "contact/all/faq" + Q).body;
    ASSERT_EQ(en["status"], "success");
    const auto& items = en["payload"]["items"];
    ASSERT_GE(items.size(), 8u);
    EXPECT_EQ(items[0]["id"], 1);
    EXPECT_TRUE(items[0]["show_button"].get<bool>());
    for (const auto& item : items) {
        EXPECT_TRUE(item["name"].is_string() && !item["name"].get<std::string>().empty());
        EXPECT_TRUE(item["description"].is_string());
    }
    ASSERT_EQ(fr["payload"]["items"].size(), items.size());
    EXPECT_EQ(fr["payload"]["items"][0]["name"], "Comment contacter l'équipe ?");
    EXPECT_EQ(de["payload"]["items"], items) << "a language without its own entries gets the English ones";
}

TEST_F(SupportApiTest, ContactIsValidatedStoredAndRateLimitedPerPlayer)
{
    const std::string token = server.NewGuest("support-a");
    struct Case {
        const char* name;
        std::string email, message;
        int contact, report, status;
    };
    // Each entry breaks a single rule and keeps the other fields acceptable, so a wrong status
    // points at one check. Length has its own status: 4001 characters give 413, where the other
    // cases give 400.
    const std::vector<Case> refused = {
        {"no e-mail", "", "Hello", 1, 0, 400},
        {"malformed e-mail", "kim@example.sweden", "Hello", 1, 0, 400},
        {"blank message", "kim@example.org", "  \n ", 1, 0, 400},
        {"message over the cap", "kim@example.org", std::string(4001, 'x'), 1, 0, 413},
        {"neither contact nor report", "kim@example.org", "Hello", 0, 0, 400},
        {"both contact and report", "kim@example.org", "Hello", 1, 1, 400},
    };
    for (const auto& c : refused) {
        int status = 0;
        auto body = Contact(token, c.email, c.message, c.contact, c.report, &status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(body["errors"].size(), 1u) << c.name;
        EXPECT_EQ(body["session"]["avatar"].is_object(), true) << c.name << ": the counters still travel";
    }
    // Refused messages leave no row. They do not use up the allowance either: after six refusals
    // the same player still gets three messages through.
    EXPECT_EQ(game::ContactStore::Count(server.App().Database()), 0);

    int status = 0;
    // A bracketed IP address is accepted as the domain, unlike the malformed one in the table.
    // This is the first of the three messages the player may send within the window.
    auto first = Contact(token, "kim@[10.0.0.1]", "The lamp keeps flickering.", 1, 0, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(first["status"], "success");
    EXPECT_NE(first["payload"]["message"].get<std::string>().find("Thank you"), std::string::npos);
    // A report draws on the same allowance as a contact, so this is the second message. The thanks
    // depend on both the language and the kind.
    auto report = Contact(token, "kim@example.org", "Typo in chapter 2", 0, 1, &status, "fr-FR");
    EXPECT_EQ(status, 200);
    EXPECT_NE(report["payload"]["message"].get<std::string>().find("signalement"), std::string::npos);
    Contact(token, "kim@example.org", "Third", 1, 0, &status);
    EXPECT_EQ(status, 200);
    // The fourth message within the window gets 429 and is not stored, so the count stays at
    // three.
    auto limited = Contact(token, "kim@example.org", "Fourth", 1, 0, &status);
    EXPECT_EQ(status, 429);
    EXPECT_EQ(limited["errors"].size(), 1u);
    EXPECT_EQ(game::ContactStore::Count(server.App().Database()), 3);

    // Another player is not held back by the first one's messages.
    const std::string other = server.NewGuest("support-b");
    Contact(other, "ana@example.org", "Hello", 1, 0, &status);
    EXPECT_EQ(status, 200);

    // Moves the server's clock instead of waiting. The extra second steps past the edge of the
    // window, so the three earlier messages no longer count against the player.
    server.App().Clock().Advance(game::ContactStore::RATE_WINDOW_SECONDS + 1);
    Contact(token, "kim@example.org", "An hour later", 1, 0, &status);
    EXPECT_EQ(status, 200);
    // Three from the first player, one from the second and this one make five; old rows leave the
    // limit but stay in the table.
    EXPECT_EQ(game::ContactStore::Count(server.App().Database()), 5);

    auto anonymous = Contact("", "kim@example.org", "Hello", 1, 0, &status);
    EXPECT_TRUE(anonymous["failback"]["logout"].get<bool>());
}

TEST_F(SupportApiTest, MemoriesListEveryPictureWithOnlyUnlockedAddresses)
{
    const std::string token = server.NewGuest("memories");
    auto locked = server.Call("GET", server.Base() + "collections" + Q, token).body;
    // The avatar id comes from the session part of the reply; the row inserted below needs it to
    // belong to this player.
    const int avatarId = locked["session"]["avatar"]["id"];
    ASSERT_EQ(locked["status"], "success");
    const auto& items = locked["payload"]["items"];
    ASSERT_EQ(items.size(), 6u) << "one picture per demo chapter";
    for (const auto& item : items) {
        EXPECT_FALSE(item["unlocked"].get<bool>());
        // A locked picture is still listed with its name, but its address is left empty so the
        // client cannot load it early.
        EXPECT_EQ(item["media"], "");
    }
    EXPECT_EQ(items[0]["name"], "The keeper's letter");

    // Writes the unlock straight to the table, which spares playing chapter 1. The next call sees
    // it without a restart, and only the first item changes.
    server.Sql(
        "INSERT INTO pictures(avatar_id, picture, chapter_id, unlocked_at) VALUES (" + std::to_string(avatarId) + ", 'letter', 1, 0)");
    auto fr = server.Call("GET", server.Base("fr-FR") + "collections" + Q, token).body;
    const auto& first = fr["payload"]["items"][0];
    EXPECT_TRUE(first["unlocked"].get<bool>());
    EXPECT_EQ(first["name"], "La lettre du gardien");
    const std::string url = first["media"];
    ASSERT_NE(url.find("/assets/"), std::string::npos);
    // Whatever stands before /assets/ is cut off to get a path for Call. No token is passed, so
    // the image must be served without a login.
    auto file = server.Call("GET", url.substr(url.find("/assets/")));
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.contentType, "image/png");
    EXPECT_FALSE(fr["payload"]["items"][1]["unlocked"].get<bool>());

    EXPECT_TRUE(server.Call("GET", server.Base() + "collections" + Q).body["failback"]["logout"].get<bool>());
}

TEST_F(SupportApiTest, UserNameOfOnesOwnAvatarAndTheCacheCall)
{
    const std::string token = server.NewGuest("name");
    const int avatarId = server.Call("GET", server.Base() + "collections" + Q, token).body["session"]["avatar"]["id"];
    auto own = server.Call("GET", server.Base() + "avatars/" + std::to_string(avatarId) + "/username" + Q, token);
    EXPECT_EQ(own.status, 200);
    EXPECT_TRUE(own.body["payload"]["username"].is_string());
    // The token belongs to one avatar; any other id in the path is answered as if it did not
    // exist.
    auto other = server.Call("GET", server.Base() + "avatars/" + std::to_string(avatarId + 1000) + "/username" + Q, token);
    EXPECT_EQ(other.status, 404) << "another player's avatar is not found";
    auto cache = server.Call("DELETE", server.Base() + "avatars/current/cache" + Q, token);
    EXPECT_EQ(cache.status, 200);
    EXPECT_EQ(cache.body["status"], "success");
    EXPECT_TRUE(server.Call("DELETE", server.Base() + "avatars/current/cache" + Q).body["failback"]["logout"].get<bool>());
}

} // namespace
} // namespace quillora::server::testing::support_api_test
