/*
 * Drives the account endpoints over HTTP against a test server and checks replies, mailed codes
 * and database rows. The base fixture wraps the sign-up, sign-in, recovery and reset calls, and
 * its tests chain them, passing on the token or code that a reply or mail yields. A derived
 * fixture makes its own signing keys, gives the server the public half and restarts it, then signs
 * identity tokens for the social sign-in tests. Cases that depend on time move the server's clock
 * instead of waiting, and the deletion tests ask the database schema which tables hold a player.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <regex>
#include <sodium.h>
#include <sstream>

#include "RawClient.h"
#include "TestServer.h"
#include "game/AccountDeletion.h"

namespace quillora::server::testing::account_api_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no account, mail or clock change is
// passed on through it. The request helpers do not assert, which lets tests use them for refusals
// too.
class AccountApiTest : public ::testing::Test {
protected:
    // Returns the new session token, or an empty string on any status but 200, so a test can read
    // a refusal from emptiness alone. The username is fixed to Kim, which the rename test expects
    // to read back.
    std::string SignUp(const std::string& guest, const std::string& email, const std::string& password = "tide-lantern-42")
    {
        auto r = server.Call("POST", server.Base() + "auth/basic" + Q + "&force=0", guest,
            json {{"adId", "1"}, {"gameCenterId", ""}, {"email", email}, {"password", password}, {"username", "Kim"}}.dump());
        return r.status == 200 ? r.body["payload"]["token"].get<std::string>() : std::string();
    }
    // With an empty token the sign-in comes from no guest; a guest's token together with force set
    // signs in over that guest.
    TestServer::Result SignIn(const std::string& email, const std::string& password, const std::string& token = "", bool force = false)
    {
        return server.Call("PUT", server.Base() + "auth/basic" + Q + "&force=" + (force ? "1" : "0"), token,
            json {{"adId", "1"}, {"gameCenterId", ""}, {"email", email}, {"password", password}}.dump());
    }
    void Advance(std::int64_t seconds) { server.Call("POST", "/__test/clock", "", json {{"advance", seconds}}.dump()); }
    // Codes mailed so far, oldest first.
    std::vector<std::string> MailedCodes()
    {
        std::vector<fs::path> files;
        // Before the first mail the directory may not exist, and iterating over it would throw;
        // its absence counts as no mail.
        if (fs::is_directory(server.Dir() / "outbox"))
            for (auto& e : fs::directory_iterator(server.Dir() / "outbox"))
                if (e.path().extension() == ".eml")
                    files.push_back(e.path());
        // Directory iteration has no fixed order. Sorting by path gives oldest first only as long
        // as the file names sort by time of sending.
        std::sort(files.begin(), files.end());
        std::vector<std::string> codes;
        std::regex code(R"(([0-9]{8}))");
        for (auto& f : files) {
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            std::smatch m;
            std::string body = text.str();
            // The words before the digits keep another run of eight digits in the mail from being
            // taken for the code. A mail without a match adds nothing, so the size of the result
            // counts code mails only.
            if (std::regex_search(body, m, std::regex(R"(code is: ([0-9]{8}))")))
                codes.push_back(m[1]);
        }
        return codes;
    }
    // Sends no session token: the address and the mailed code are all that the request has to
    // show.
    TestServer::Result Reset(const std::string& email, const std::string& code, const std::string& password)
    {
        return server.Call(
            "PUT", server.Base() + "auth/basic/password" + Q, "", json {{"email", email}, {"code", code}, {"password", password}}.dump());
    }
    TestServer::Result Recover(const std::string& email)
    {
        return server.Call("POST", server.Base() + "auth/basic/password" + Q, "", json {{"email", email}}.dump());
    }
    // Rows of any table that still name the user or the avatar.
    // Every table with a column of the account or of the avatar, as "table.column".
    std::vector<std::pair<std::string, std::string>> PlayerColumns()
    {
        auto s = server.App().Database().Lock();
        const bool pg = s.Kind() == db::Dialect::Postgres;
        auto st = s.Prepare(pg ? "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = current_schema()"
                               : "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table'");
        std::vector<std::pair<std::string, std::string>> out;
        while (st.Step()) {
            const std::string t = st.Text(0), c = st.Text(1);
            // In users and avatars the id column is the player's own; in another table it is just
            // that row's key and is passed over.
            if (c == "user_id" || c == "avatar_id" || ((t == "users" || t == "avatars") && c == "id"))
                out.emplace_back(t, c);
        }
        return out;
    }
    // Returns, as "table.column", each player column that still has a row for the given account or
    // avatar; an empty result means that nothing refers to either.
    std::vector<std::string> Leftovers(std::int64_t userId, std::int64_t avatarId)
    {
        std::vector<std::string> found;
        for (const auto& [t, c] : PlayerColumns()) {
            // A user_id column and users.id are compared with the account's id; the columns that
            // remain, avatar_id and avatars.id, with the avatar's.
            const std::int64_t id = c == "user_id" || t == "users" ? userId : avatarId;
            auto s = server.App().Database().Lock();
            // Table and column names cannot be bound as parameters, so they are joined into the
            // text. They come from the schema; the id is bound.
            auto st = s.Prepare("SELECT COUNT(*) FROM " + t + " WHERE " + c + " = ?");
            st.Bind(1, id);
            if (st.Step() && st.Int(0) > 0)
                found.push_back(t + "." + c);
        }
        return found;
    }

    // Constructed before SetUp runs, so the derived fixture can already write into its directory
    // and restart it there.
    TestServer server;
};

TEST_F(AccountApiTest, SignUpRefusesWeakPasswordsAndTakenAddressesAndSignInChecksThePassword)
{
    struct Case {
        const char* password;
        const char* error;
    };
    // "abc" and "short7!" have 3 and 7 characters, under the minimum of 8. "Password123" and
    // "12345678" have 11 and 8, so their length passes and only the check for common passwords can
    // refuse them.
    for (const Case& c :
        {Case {"abc", "8 to 128"}, Case {"short7!", "8 to 128"}, Case {"Password123", "most common"}, Case {"12345678", "most common"}}) {
        SCOPED_TRACE(c.password);
        auto r = server.Call("POST", server.Base() + "auth/basic" + Q + "&force=0", server.NewGuest("weak"),
            json {{"email", "weak@example.org"}, {"password", c.password}, {"username", "W"}}.dump());
        EXPECT_EQ(r.status, 400);
        // Stops the test here when the list is empty, since the next line reads its first entry.
        ASSERT_FALSE(r.body["errors"].empty());
        EXPECT_NE(r.body["errors"][0].get<std::string>().find(c.error), std::string::npos) << r.raw;
    }
    ASSERT_FALSE(SignUp(server.NewGuest("a"), "ann@example.org").empty());
    EXPECT_TRUE(SignUp(server.NewGuest("b"), "ann@example.org").empty()) << "the address is taken";
    // One digit away from the password that SignUp uses by default. The expected message names
    // address and password together, so it does not tell which of them was wrong.
    auto wrong = SignIn("ann@example.org", "tide-lantern-43");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.body["errors"][0], "Wrong e-mail address or password.");
    EXPECT_EQ(SignIn("ann@example.org", "tide-lantern-42").status, 200);
}

// The steps share one address and its hourly allowance of recovery mails: the first request, one
// for the expiry check and one for the wrong tries use it up, so the last is refused. Adding a
// request in between would break the later steps.
TEST_F(AccountApiTest, RecoveryCodeFromTheOutboxWorksOnceExpiresAndDiesAfterWrongTries)
{
    SignUp(server.NewGuest("r"), "rae@example.org");
    auto asked = Recover("rae@example.org");
    ASSERT_EQ(asked.status, 200) << asked.raw;
    // An unknown address gets the same message as a known one, so the reply does not tell whether
    // an account exists.
    EXPECT_EQ(asked.body["payload"]["message"], Recover("nobody@example.org").body["payload"]["message"]);
    auto codes = MailedCodes();
    ASSERT_EQ(codes.size(), 1u) << "one mail, none for the unknown address";

    auto changed = Reset("rae@example.org", codes[0], "new-harbour-light");
    ASSERT_EQ(changed.status, 200) << changed.raw;
    EXPECT_EQ(Reset("rae@example.org", codes[0], "third-harbour-light").body["errors"][0], "This code is not valid.") << "used twice";
    // The reset replaces the password: the old one must fail as soon as the new one works.
    EXPECT_EQ(SignIn("rae@example.org", "tide-lantern-42").status, 400);
    EXPECT_EQ(SignIn("rae@example.org", "new-harbour-light").status, 200);

    Recover("rae@example.org");
    // Sixteen minutes outlast the code, yet keep the earlier requests inside the hour that the
    // final refusal counts.
    Advance(16 * 60);
    auto late = Reset("rae@example.org", MailedCodes().back(), "late-harbour-light");
    EXPECT_EQ(late.body["errors"][0], "This code has expired. Please ask for a new one.");

    // The third request of the hour for this address; a fourth is refused.
    Recover("rae@example.org");
    const std::string code = MailedCodes().back();
    // Picks a code sure to differ from the mailed one, even if that happens to be all zeros.
    const std::string wrongCode = code == "00000000" ? "00000001" : "00000000";
    // Tries one to four are plain refusals; the fifth, below, gets the message that the code is
    // used up.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Reset("rae@example.org", wrongCode, "guess-harbour-light").status, 400);
    EXPECT_EQ(
        Reset("rae@example.org", wrongCode, "guess-harbour-light").body["errors"][0], "Too many wrong codes. Please ask for a new one.");
    EXPECT_EQ(Reset("rae@example.org", code, "guess-harbour-light").status, 400) << "the right code is dead too";
    auto flood = Recover("rae@example.org");
    EXPECT_EQ(flood.status, 429);
    // Four requests were made for this address and three were mailed: the refused one sent
    // nothing, nor did the one for the unknown address.
    EXPECT_EQ(MailedCodes().size(), 3u);
}

TEST_F(AccountApiTest, AGuestAttachedToANewAccountKeepsItsProgressOnAnotherDevice)
{
    const std::string guest = server.NewGuest("phone-1");
    auto start = server.Call("PUT", server.Base() + "chapters/1/start" + Q, guest);
    ASSERT_EQ(start.status, 200) << start.raw;
    // The avatar's id and its energy after the start are what the second device must see again.
    const int avatarId = start.body["session"]["avatar"]["id"];
    const int energyAfterStart = start.body["session"]["avatar"]["energy_daily"];
    ASSERT_FALSE(SignUp(guest, "moe@example.org").empty());

    // The second device brings a guest of its own, so only a reply with the first avatar's id
    // shows that the account's avatar won over it.
    auto elsewhere = SignIn("moe@example.org", "tide-lantern-42", server.NewGuest("phone-2"), true);
    ASSERT_EQ(elsewhere.status, 200) << elsewhere.raw;
    EXPECT_EQ(elsewhere.body["session"]["avatar"]["id"], avatarId);
    EXPECT_EQ(elsewhere.body["session"]["avatar"]["energy_daily"], energyAfterStart);
    auto grouped = server.Call(
        "GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, elsewhere.body["payload"]["token"].get<std::string>());
    EXPECT_EQ(grouped.body["payload"]["chapter"]["id"], 1);
}

TEST_F(AccountApiTest, UsernameChangeIsChargedOnceAndOnlyWhenTheNameChanges)
{
    const std::string guest = server.NewGuest("n");
    auto g = server.Call("GET", server.Base() + "chapters/current/assets" + Q, guest);
    const std::string token = SignUp(guest, "ned@example.org");
    auto before = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token);
    const int avatarId = before.body["session"]["avatar"]["id"];
    // Daily and premium energy are added up, so the check does not depend on which of the two the
    // price is taken from.
    const int energy =
        before.body["session"]["avatar"]["energy_daily"].get<int>() + before.body["session"]["avatar"]["energy_premium"].get<int>();
    const std::string path = server.Base() + "avatars/" + std::to_string(avatarId) + "/username" + Q;

    auto shown = server.Call("GET", path, token);
    ASSERT_EQ(shown.status, 200) << shown.raw;
    EXPECT_EQ(shown.body["payload"]["username"], "Kim");
    const int price = shown.body["payload"]["price"];
    // With a price of 0 the charge could not be seen, and with less energy than the price the
    // first change would be refused.
    ASSERT_GT(price, 0);
    ASSERT_GE(energy, price);

    // The blanks around the name are dropped before it is stored, so the next request, for plain
    // "Nedra", changes nothing and must be free.
    auto changed = server.Call("PUT", path, token, R"({"username":"  Nedra  "})");
    ASSERT_EQ(changed.status, 200) << changed.raw;
    EXPECT_EQ(changed.body["payload"]["username"], "Nedra");
    auto again = server.Call("PUT", path, token, R"({"username":"Nedra"})");
    // This balance comes after both requests: a second charge would leave energy - 2 * price.
    auto av = again.body["session"]["avatar"];
    EXPECT_EQ(av["energy_daily"].get<int>() + av["energy_premium"].get<int>(), energy - price) << "charged once";

    auto other = server.Call(
        "PUT", server.Base() + "avatars/" + std::to_string(avatarId + 1000) + "/username" + Q, token, R"({"username":"Thief"})");
    EXPECT_EQ(other.status, 404) << "only one's own avatar";
    // Emptying both balances makes the next change impossible to pay; the name must then still be
    // Nedra.
    server.Sql("UPDATE avatars SET energy_daily = 0, energy_premium = 0 WHERE id = " + std::to_string(avatarId));
    auto broke = server.Call("PUT", path, token, R"({"username":"Broke"})");
    EXPECT_EQ(broke.status, 400);
    EXPECT_EQ(server.Call("GET", path, token).body["payload"]["username"], "Nedra");

    // A change retried under its key after its reply was lost, even behind a later change, is
    // answered again and not charged again.
    const httplib::Headers key = {{"Idempotency-Key", "rename-1"}};
    // Exactly two prices, for Odile and Pia. The final balance of 0 shows that both were paid, and
    // the retry succeeds with nothing left to pay from.
    server.Sql(
        "UPDATE avatars SET energy_daily = 0, energy_premium = " + std::to_string(2 * price) + " WHERE id = " + std::to_string(avatarId));
    auto first = server.Call("PUT", path, token, R"({"username":"Odile"})", "application/json", key);
    ASSERT_EQ(first.status, 200) << first.raw;
    ASSERT_EQ(server.Call("PUT", path, token, R"({"username":"Pia"})").status, 200);
    // Same key and body as the first change. The reply repeats Odile, but the name read back at
    // the end is still Pia, so the retry did not rename the avatar again.
    auto retried = server.Call("PUT", path, token, R"({"username":"Odile"})", "application/json", key);
    EXPECT_EQ(retried.body["payload"]["username"], "Odile");
    auto afterRetry = server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token).body["session"]["avatar"];
    EXPECT_EQ(afterRetry["energy_daily"].get<int>() + afterRetry["energy_premium"].get<int>(), 0) << "two changes paid";
    EXPECT_EQ(server.Call("GET", path, token).body["payload"]["username"], "Pia");
}

// Compares the live schema with the lists that deletion works from: a table that gains a user_id
// or avatar_id column fails here until its name is in the matching list.
TEST_F(AccountApiTest, DeletionClearsEveryTableThatHoldsAPlayer)
{
    using game::AccountDeletion;
    for (const auto& [t, c] : PlayerColumns()) {
        // These two hold the player under their own id; the lists are checked for the tables that
        // refer to them.
        if (t == "users" || t == "avatars")
            continue;
        // Both branches build a temporary vector, which the const reference keeps alive until the
        // end of this pass.
        const auto& list = c == "avatar_id"
            ? std::vector<std::string>(AccountDeletion::AVATAR_TABLES.begin(), AccountDeletion::AVATAR_TABLES.end())
            : std::vector<std::string>(AccountDeletion::USER_TABLES.begin(), AccountDeletion::USER_TABLES.end());
        EXPECT_NE(std::find(list.begin(), list.end(), t), list.end()) << t << "." << c << " would outlive a deleted player";
    }
}

// Deletes in two stages, first the avatar of this game and then the whole account, with a new
// sign-in between them, so the last checks cover two avatars of one user.
TEST_F(AccountApiTest, DeletingThisGameThenAllGamesLeavesNothingOfThePlayer)
{
    const std::string guest = server.NewGuest("d");
    auto start = server.Call("PUT", server.Base() + "chapters/1/start" + Q, guest);
    const std::int64_t avatarId = start.body["session"]["avatar"]["id"];
    std::string token = SignUp(guest, "dee@example.org");
    auto signedIn = SignIn("dee@example.org", "tide-lantern-42");
    const std::int64_t userId = signedIn.body["payload"]["user"]["id"];
    // The mail is not read: the request is made so that whatever it stores for the account is
    // there to be deleted.
    Recover("dee@example.org");

    auto thisGame = server.Call("DELETE", server.Base() + "avatars/current/games/current" + Q, token);
    ASSERT_EQ(thisGame.status, 200) << thisGame.raw;
    EXPECT_EQ(thisGame.body["status"], "success");
    // The token that worked before the deletion is now answered with an order to log out.
    EXPECT_EQ(server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token).body["failback"]["logout"], true);
    auto left = Leftovers(userId, avatarId);
    EXPECT_EQ(std::count(left.begin(), left.end(), "users.id"), 1) << "the account stays for other games";
    // The search covers table and column names alike, so avatars.id and any table with an
    // avatar_id column count, as do tables whose name starts with "progress".
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                  [](const std::string& s) { return s.find("avatar") != std::string::npos || s.starts_with("progress"); }),
        0);

    // Signing in again starts a new avatar; then everything goes.
    auto back = SignIn("dee@example.org", "tide-lantern-42");
    ASSERT_EQ(back.status, 200) << back.raw;
    // The id of the avatar made by this sign-in; the first one's rows must be gone as well, so
    // both ids are checked at the end.
    const std::int64_t secondAvatar = back.body["session"]["avatar"]["id"];
    token = back.body["payload"]["token"];
    auto all = server.Call("DELETE", server.Base() + "avatars/current/games/all" + Q, token);
    ASSERT_EQ(all.status, 200) << all.raw;
    EXPECT_EQ(server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, token).body["failback"]["logout"], true);
    EXPECT_EQ(SignIn("dee@example.org", "tide-lantern-42").status, 400);
    EXPECT_TRUE(Leftovers(userId, avatarId).empty());
    EXPECT_TRUE(Leftovers(userId, secondAvatar).empty());
}

// The identity provider's keys, made fresh for the test; the server knows only the public one.
class SocialApiTest : public AccountApiTest {
protected:
    // The public key must be on disk before the restart, so that the server which Start brings up
    // finds it there. Keys are made anew for each test.
    void SetUp() override
    {
        // libsodium must be initialised before its other calls. It returns 1 when that was done
        // already, so only a negative result is a failure.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(pk, sk);
        // The 32 bytes of the key give 64 hex digits, plus the closing null.
        char hex[65];
        sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
        // The stream is a temporary, closed at the end of this statement, so the key is written
        // out before the server restarts.
        std::ofstream(server.Dir() / "identity.pub") << hex << "\n";
        // A server stopped before it began listening never stops: wait for it to answer first.
        server.Call("GET", server.Base() + "configuration");
        server.Stop();
        server.Start();
    }
    static std::string B64(const std::string& s)
    {
        std::string out(sodium_base64_encoded_len(s.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
        sodium_bin2base64(
            out.data(), out.size(), reinterpret_cast<const unsigned char*>(s.data()), s.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        // The library's length counts the closing null, which is cut off here. For three bytes it
        // is 5, and 4 characters remain.
        out.resize(out.size() - 1);
        return out;
    }
    // Builds "payload.signature": the claims as URL-safe base64, a dot, and the signature in the
    // same encoding. What is signed is the encoded text, not the JSON. A negative expiresIn gives
    // a token that has already expired, and `key` signs with another secret key than the
    // provider's.
    std::string Token(const std::string& sub, std::int64_t expiresIn = 3600, const unsigned char* key = nullptr)
    {
        // An advance of 0 moves nothing and returns the server's own time, so iat and exp fit the
        // clock that the server goes by even after a test has moved it.
        std::int64_t now = server.Call("POST", "/__test/clock", "", R"({"advance":0})").body["payload"]["now"];
        std::string payload = B64(json {{"iss", "quillora-idp"}, {"sub", sub}, {"email", sub + "@social.example"}, {"first_name", "Ann"},
            {"last_name", "Lee"}, {"iat", now},
            {"exp", now + expiresIn}}.dump());
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), key ? key : sk);
        return payload + "." + B64(std::string(reinterpret_cast<char*>(sig), sizeof sig));
    }
    // The body claims an id, address and name that differ from the token's. The tests expect
    // Ann_Lee as username and separate accounts for fb-1 and fb-2, which holds only if identity is
    // taken from the signed token.
    TestServer::Result Social(
        const std::string& method, const std::string& path, const std::string& accessToken, const std::string& bearer = "")
    {
        return server.Call(method, server.Base() + path, bearer,
            json {{"adId", "1"}, {"gameCenterId", ""}, {"facebook_id", "claimed-by-client"}, {"email", "x@y.z"}, {"username", "X"},
                {"accessToken", accessToken}}
                .dump());
    }
    // Kept as members because Token signs with the secret key after SetUp has made the pair.
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
};

TEST_F(SocialApiTest, OnlyAValidSignatureOfOurProviderSignsIn)
{
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    std::string good = Token("fb-1");
    std::string tampered = good;
    // Swaps one character of the payload for one sure to be different, so the signature no longer
    // fits the text.
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string token;
    };
    // Each case breaks one thing. The expired token is correctly signed, with exp one second
    // before iat, and "no signature" keeps just the part before the dot.
    for (const Case& c : {Case {"forged key", Token("fb-1", 3600, otherSk)}, Case {"expired", Token("fb-1", -1)},
             Case {"tampered", tampered}, Case {"no signature", good.substr(0, good.find('.'))}, Case {"empty", ""}}) {
        SCOPED_TRACE(c.name);
        auto r = Social("PUT", "auth/facebook" + Q, c.token);
        EXPECT_EQ(r.status, 401) << r.raw;
        // The null test must come first, because value() throws on JSON that is not an object.
        EXPECT_TRUE(r.body["payload"].is_null() || r.body["payload"].value("token", "").empty());
    }
    auto first = Social("PUT", "auth/facebook" + Q, good);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.body["payload"]["user"]["username"], "Ann_Lee");
    // A new token with the same sub: the account is found by the identity, not by the token's
    // text.
    auto again = Social("PUT", "auth/facebook" + Q, Token("fb-1"));
    EXPECT_EQ(again.body["payload"]["user"]["id"], first.body["payload"]["user"]["id"]) << "the same identity, the same account";
    EXPECT_NE(Social("PUT", "auth/facebook" + Q, Token("fb-2")).body["payload"]["user"]["id"], first.body["payload"]["user"]["id"]);
}

TEST_F(SocialApiTest, AGuestLinksItsAvatarAndAnotherDeviceIsAskedBeforeTakingIt)
{
    const std::string guest = server.NewGuest("s1");
    const int avatarId = server.Call("PUT", server.Base() + "chapters/1/start" + Q, guest).body["session"]["avatar"]["id"];
    // Linking keeps the guest's avatar, which is now reached through the identity, and the user
    // stops being a guest.
    auto linked = Social("POST", "users/facebook/guest" + Q + "&force=0", Token("fb-9"), guest);
    ASSERT_EQ(linked.status, 200) << linked.raw;
    EXPECT_EQ(linked.body["session"]["avatar"]["id"], avatarId);
    EXPECT_FALSE(linked.body["payload"]["user"]["guest"].get<bool>());

    const std::string other = server.NewGuest("s2");
    // The identity already has an avatar. With force=0 the reply carries just a code for the
    // client to ask about; with force=1 the second device gets the first one's avatar.
    auto ask = Social("PUT", "users/facebook/guest" + Q + "&force=0", Token("fb-9"), other);
    EXPECT_EQ(ask.body["payload"]["code"], "AVATAR_ALREADY_ASSOCIATED");
    auto forced = Social("PUT", "users/facebook/guest" + Q + "&force=1", Token("fb-9"), other);
    ASSERT_EQ(forced.status, 200) << forced.raw;
    EXPECT_EQ(forced.body["session"]["avatar"]["id"], avatarId);
    // Force does not stand in for a valid token: this one expired five seconds before it was made.
    EXPECT_EQ(Social("PUT", "users/facebook/guest" + Q + "&force=1", Token("fb-9", -5), other).status, 401);
}

TEST_F(AccountApiTest, SharedPictureIsReencodedAndServedUnderARandomAddress)
{
    const std::string guest = server.NewGuest("p");
    const int avatarId =
        server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped" + Q, guest).body["session"]["avatar"]["id"];
    // A 2×1 PNG, red and green, with text after its end that must not survive.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const unsigned char pixels[6] = {255, 0, 0, 0, 255, 0};
    png_alloc_size_t size = 0;
    // Called without a buffer, libpng just reports the size needed; the second call writes into a
    // string of that size.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr));
    // The second call sets size to the bytes really written, so the appended text follows the
    // picture's end directly.
    bytes.resize(size);
    // A PNG reader stops at the end chunk, so the picture still decodes. A server that stored the
    // upload as it came would serve this text too.
    bytes += "<script>hidden</script>";
    std::string b64(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(
        b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // Drops the closing null that the encoded length includes, as B64 does.
    b64.resize(b64.size() - 1);
    const std::string path = server.Base() + "assets/" + std::to_string(avatarId) + "/shared";

    auto up = server.Call("POST", path, guest, json {{"image", b64}}.dump());
    ASSERT_EQ(up.status, 200) << up.raw;
    const std::string url = up.body["payload"]["url"];
    std::smatch m;
    // Takes the path out of the full address, so the next request goes through the test server
    // whatever host the address names. The match also fixes the form: 32 hex digits and .jpg.
    ASSERT_TRUE(std::regex_search(url, m, std::regex(R"(/shared/[0-9a-f]{32}\.jpg$)"))) << url;
    auto served = server.Call("GET", m[0].str());
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.contentType, "image/jpeg");
    // A JPEG starts with the byte FF. Without the cast, a signed char would compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(served.raw[0]), 0xFF);
    EXPECT_EQ(served.raw.find("script"), std::string::npos);
    EXPECT_EQ(server.Call("GET", "/shared/00000000000000000000000000000000.jpg").status, 404);

    EXPECT_EQ(server.Call("POST", path, guest, R"({"image":"bm90IGEgcGljdHVyZQ=="})").status, 400) << "not a picture";
    EXPECT_EQ(server.Call("POST", server.Base() + "assets/" + std::to_string(avatarId + 1) + "/shared", guest, json {{"image", b64}}.dump())
                  .status,
        404);
    // Too big for the upload's own cap: refused from its declared length, before the body
    // (a client still writing when the refusal comes may see the connection close instead).
    {
        // A raw connection can declare 3 MiB, 3145728 bytes, and send none of them; a 413 then can
        // only come from the header.
        RawClient raw(server.Port());
        ASSERT_TRUE(raw.Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + guest +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(3 * 1024 * 1024) + "\r\n\r\n"));
        EXPECT_NE(raw.ReadResponse(5000).find(" 413 "), std::string::npos);
    }
    // 100 KiB, 102400 bytes, is already too much here, though far less than the size declared for
    // the upload above.
    EXPECT_EQ(server.Call("PUT", server.Base() + "chapters/current/answer" + Q, guest, std::string(100 * 1024, ' ')).status, 413)
        << "other addresses keep the common limit";
}

} // namespace
} // namespace quillora::server::testing::account_api_test
