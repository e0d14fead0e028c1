/*
 * Drives a live test server over HTTP to hold it to its limits on sign-in guesses, password
 * recovery and error reports, and to its handling of odd e-mails, old tokens and database files.
 * The limits keep state between calls, so order matters inside a test: earlier attempts use up an
 * allowance that later lines count on, and moving the server's clock forward gives some of it
 * back. Where a reply cannot show the point, the tests read the server's hasher, message table or
 * report table directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestServer.h"
#include "game/AccountStore.h"
#include "game/ReportStore.h"

namespace quillora::server::testing::account_hardening_test {
namespace {

using nlohmann::json;

class AccountHardeningTest : public ::testing::Test {
protected:
    TestServer::Result SignIn(const std::string& email, const std::string& password, const std::string& token = "")
    {
        // With force=1 a guest's token does not bring up the question about attaching to an
        // existing avatar, so the reply is a plain success or refusal.
        return server.Call("PUT", server.Base() + "auth/basic?force=1", token, json {{"email", email}, {"password", password}}.dump());
    }
    TestServer::Result SignUp(const std::string& token, const std::string& email, const std::string& password)
    {
        return server.Call("POST", server.Base() + "auth/basic?force=0", token,
            json {{"email", email}, {"password", password}, {"username", "Kim"}}.dump());
    }
    void Advance(std::int64_t seconds)
    {
        // A failed ASSERT leaves just this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_EQ(server.Call("POST", "/__test/clock", "", json {{"advance", seconds}}.dump()).status, 200);
    }
    static bool TooMany(const TestServer::Result& r) { return r.status == 429 && !r.body["errors"].empty(); }

    TestServer server;
};

TEST_F(AccountHardeningTest, PasswordGuessingIsLimitedPerAccountAndPerAddress)
{
    ASSERT_EQ(SignUp(server.NewGuest("kim"), "kim@example.org", "s3cret!42").status, 200);
    // Ten wrong passwords each get 400, not 429, so it is the eleventh attempt that meets the
    // limit.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(SignIn("kim@example.org", "guess" + std::to_string(i)).status, 400);
    EXPECT_TRUE(TooMany(SignIn("kim@example.org", "s3cret!42"))) << "even the right password waits once the account is under attack";
    Advance(60);
    EXPECT_EQ(SignIn("kim@example.org", "s3cret!42").status, 200);

    // Spread over many e-mails, the address runs out too.
    int refusedAfter = -1;
    // Each e-mail is new here, so the limit per account cannot be what refuses. The index of the
    // first 429 is kept and ends the loop; -1 means none came.
    for (int i = 0; i < 40 && refusedAfter < 0; ++i)
        if (TooMany(SignIn("nobody" + std::to_string(i) + "@example.org", "guess")))
            refusedAfter = i;
    EXPECT_GE(refusedAfter, 1);
    EXPECT_LT(refusedAfter, 40);

    // Recovery has its own, stricter limit per e-mail.
    int recovered = 0;
    for (int i = 0; i < 5; ++i)
        recovered += server.Call("POST", server.Base() + "auth/basic/password", "", R"({"email":"kim@example.org"})").status == 200;
    EXPECT_EQ(recovered, 3);
}

TEST_F(AccountHardeningTest, PasswordGuessingIsLimitedPerClient)
{
    const std::string guest = server.NewGuest("guesser");
    // Five different e-mails again keep the account limit out of it; what the attempts share is
    // the guest's token.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(SignIn("someone" + std::to_string(i) + "@example.org", "guess", guest).status, 400);
    EXPECT_TRUE(TooMany(SignIn("someone9@example.org", "guess", guest)));
    EXPECT_EQ(SignIn("someone9@example.org", "guess").status, 400) << "another client on the address still may try";
}

TEST_F(AccountHardeningTest, UnknownAndKnownAddressesCostTheSameHash)
{
    ASSERT_EQ(SignUp(server.NewGuest("kim"), "kim@example.org", "s3cret!42").status, 200);
    auto& hasher = server.App().Hasher();
    // Read after the sign-up, so hashing done there is not counted.
    long before = hasher.Verifications();
    EXPECT_EQ(SignIn("kim@example.org", "wrong").status, 400);
    EXPECT_EQ(hasher.Verifications(), before + 1);
    // An e-mail without an account must still cost one verification, or the response time would
    // tell which addresses are registered.
    auto unknown = SignIn("nobody@example.org", "wrong");
    EXPECT_EQ(hasher.Verifications(), before + 2);
    EXPECT_EQ(unknown.body["errors"], SignIn("kim@example.org", "wrong2").body["errors"]);
}

TEST_F(AccountHardeningTest, PasswordsAndAddressesAreCheckedAsPeopleTypeThem)
{
    EXPECT_EQ(SignUp(server.NewGuest("blank"), "blank@example.org", "    ").status, 400);
    EXPECT_EQ(SignUp(server.NewGuest("blank2"), "blank@example.org", " \t \t").status, 400);
    ASSERT_EQ(SignUp(server.NewGuest("elodie"), "Élodie.Ωmega@Example.org", "s3cret!42").status, 200);
    EXPECT_EQ(SignIn("ÉLODIE.ωMEGA@example.ORG", "s3cret!42").status, 200) << "case folded beyond A to Z";
    auto taken = SignUp(server.NewGuest("other"), "élodie.ωmega@example.org", "another1");
    EXPECT_EQ(taken.status, 400);
    // Comparing the text shows that the 400 comes from the taken address and not from another
    // check.
    EXPECT_EQ(taken.body["errors"][0], server.App().Messages().Get("EMAIL_TAKEN", "en-US"));
}

TEST_F(AccountHardeningTest, TokensExpireAndTheDatabaseIsPrivate)
{
    const std::string token = server.NewGuest("old-phone");
    ASSERT_EQ(server.Call("GET", server.Base() + "chapters/current/assets", token).body["failback"]["logout"], false);
    Advance(game::AccountStore::TOKEN_LIFETIME_SECONDS + 1);
    EXPECT_EQ(server.Call("GET", server.Base() + "chapters/current/assets", token).body["failback"]["logout"], true);
    // The same device can sign in again, so expiry ends the session and not the player.
    EXPECT_EQ(
        server.Call("GET", server.Base() + "chapters/current/assets", server.NewGuest("old-phone")).body["failback"]["logout"], false);

    if (PgTestDatabase::Selected())
        return; // the file check is about SQLite's files; PostgreSQL keeps its own
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st { };
        ASSERT_EQ(stat((server.DatabasePath() + suffix).c_str(), &st), 0) << suffix;
        // Masks the rights of group and others: 0600 gives 0, while 0644 would give 044 and fail.
        EXPECT_EQ(st.st_mode & 077, 0u) << suffix;
    }
}

TEST_F(AccountHardeningTest, ErrorReportsAreLimitedPerClientAndCappedByBytes)
{
    auto report = [&](const std::string& token, size_t bytes) {
        return server.Call("POST", server.Base() + "analytics/error/report", token, std::string(bytes, 'r'));
    };
    int stored = 0;
    for (int i = 0; i < 20; ++i)
        stored += report("", 100).status == 200;
    EXPECT_EQ(stored, 10) << "an anonymous client may send ten at once";
    EXPECT_TRUE(TooMany(report("", 100)));
    // Large reports use up a client's bytes before its count.
    const std::string guest = server.NewGuest("reporter");
    // The anonymous sender has just run out, yet this guest still gets four through, so the
    // tallies are separate.
    int large = 0;
    for (int i = 0; i < 10; ++i)
        large += report(guest, game::ReportStore::MAX_REPORT_BYTES).status == 200;
    EXPECT_EQ(large, 4);
    Advance(600);
    EXPECT_EQ(report("", 100).status, 200) << "the limits refill with time";

    // The table keeps the newest reports within its byte cap.
    for (int i = 0; i < 30; ++i)
        game::ReportStore::Add(server.App().Database(), "en-US", std::string(1000, 'x'), 0, 1000, 10000);
    // Thirty reports of 1000 bytes make 30000, so old rows have to go. The lower bound of 9000
    // catches trimming that drops more than one report too many.
    EXPECT_LE(game::ReportStore::TotalBytes(server.App().Database()), 10000);
    EXPECT_GE(game::ReportStore::TotalBytes(server.App().Database()), 9000);
}

} // namespace
} // namespace quillora::server::testing::account_hardening_test
