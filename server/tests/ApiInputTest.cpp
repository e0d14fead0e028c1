/*
 * Sends the server wrong, hostile or unusual requests and checks that each is refused with the
 * right status and a readable error, and that a refusal changes nothing. Progress is checked from
 * outside: starting a chapter already under way returns its current step, so an unchanged step id
 * proves that no refused answer got through. The account test follows one avatar from guest to
 * sign-up, sign-in and a second device, each stage using tokens from the one before. It ends by
 * reading the database itself, as no reply could show how secrets are stored.
 */
#include <gtest/gtest.h>

#include "ModelCheck.h"
#include "TestServer.h"
#include "game/ReportStore.h"

namespace quillora::server::testing::api_input_test {
namespace {

using nlohmann::json;

class ApiInputTest : public ::testing::Test {
protected:
    TestServer server;
};

TEST_F(ApiInputTest, BadRequestsGetAClearErrorInTheEnvelope)
{
    std::string token = server.NewGuest("bad");
    // Gives the answer cases a chapter under way, so that they fail for the reason they name and
    // not for want of a current step.
    ASSERT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).status, 200);
    struct Case {
        const char* name;
        std::string method, path, token, body;
        int status;
        bool logout;
    };
    // The logout flag tells the client that its session is no good, so it is expected just for the
    // unknown and the missing token. A bad body, a locked chapter or an unknown address must leave
    // the player signed in.
    const std::vector<Case> cases = {
        {"malformed JSON", "PUT", server.Base() + "chapters/current/answer?value=1", token, "{\"inputs\": ", 400, false},
        {"JSON that is not an object", "PUT", server.Base() + "chapters/1/start", token, "[1,2]", 400, false},
        {"unknown chapter", "PUT", server.Base() + "chapters/999/start", token, "", 400, false},
        {"locked chapter", "PUT", server.Base() + "chapters/2/start", token, "", 400, false},
        {"answer value not a number", "PUT", server.Base() + "chapters/current/answer?value=x", token, "", 400, false},
        {"wrong token", "GET", server.Base() + "avatars/current/chapters/all/grouped", "0123456789abcdef", "", 400, true},
        {"no token", "PUT", server.Base() + "chapters/current/answer?value=1", "", "", 400, true},
        {"unknown domain", "GET", "/en-US/game/elsewhere/configuration", "", "", 404, false},
        {"unknown address", "GET", server.Base() + "no/such/thing", "", "", 404, false},
        {"oversized body", "PUT", server.Base() + "chapters/current/answer?value=1", token, std::string(200 * 1024, 'x'), 413, false},
        {"bad sign-up e-mail", "POST", server.Base() + "auth/basic?force=0", token,
            R"({"email":"not-an-address","password":"secret","username":"Kim"})", 400, false},
        {"short password", "POST", server.Base() + "auth/basic?force=0", token,
            R"({"email":"kim@example.org","password":"abc","username":"Kim"})", 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = server.Call(c.method, c.path, c.token, c.body);
        EXPECT_EQ(r.status, c.status) << r.raw;
        ASSERT_TRUE(r.body.is_object()) << r.raw;
        ExpectEnvelope(r.body, false);
        EXPECT_FALSE(r.body["errors"].empty());
        EXPECT_NE(r.body["status"], "success");
        EXPECT_EQ(r.body["failback"]["logout"].get<bool>(), c.logout);
    }
    // After all that the chapter is where it was.
    auto r = server.Call("PUT", server.Base() + "chapters/1/start", token);
    // Start resumes at the current step; "1-0" means that none of the refused answers moved it on.
    EXPECT_EQ(r.body["payload"]["plan"]["id"], "1-0");
}

TEST_F(ApiInputTest, AssetsNeverLeaveTheContentFolder)
{
    // Mixes ways of climbing out (.., its percent-encoded form %2e%2e, a double slash before an
    // absolute path) with names below the folder that must not be served. All get the same 404, so
    // the reply does not tell a forbidden file from an absent one.
    for (const char* path : {"/assets/../config.json", "/assets/%2e%2e/config.json", "/assets/art/../config.json", "/assets/story/story.qs",
             "/assets//etc/passwd", "/assets/art/places/nothing.png", "/assets/tools/make_art.py"}) {
        SCOPED_TRACE(path);
        auto r = server.Call("GET", path);
        EXPECT_EQ(r.status, 404) << r.raw.substr(0, 100);
    }
    // The counterpart: a real asset is served, so the 404s above do not come from a server that
    // finds nothing.
    auto ok = server.Call("GET", "/assets/sounds/bell.mp3");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.contentType, "audio/mpeg");
}

TEST_F(ApiInputTest, TypedInputIsValidatedAndAStepIsNeverHalfWritten)
{
    std::string token = server.NewGuest("typed");
    auto doc = server.Call("PUT", server.Base() + "chapters/1/start", token).body;
    // Answers its way to the first step that asks for typed text, known by "a1" among the inputs
    // of the last element. Forty answers is the ceiling, so a story without such a step cannot
    // hang the test.
    for (int i = 0; i < 40; ++i) {
        // A reference into doc: it is used up before doc is replaced below, and taken afresh on
        // the next pass.
        const auto& els = doc["payload"]["plan"]["elements"];
        bool input = !els.empty() && els.back()["inputs"].contains("a1");
        if (input)
            break;
        doc = server
                  .Call("PUT",
                      server.Base() + "chapters/current/answer?value=" + std::string(els.back()["texts"].contains("a2") ? "1" : "1"), token)
                  .body;
    }
    const std::string inputStep = doc["payload"]["plan"]["id"];
    // The nested braces become objects, the first being {"inputs":{"1":"   "}}. In turn the values
    // are blank, markup, 40 characters long, a number instead of a string, and filed under "2"
    // where the step expects "1".
    const json bad[] = {json {{"inputs", {{"1", "   "}}}}, json {{"inputs", {{"1", "<b>x</b>"}}}},
        json {{"inputs", {{"1", std::string(40, 'a')}}}}, json {{"inputs", {{"1", 5}}}}, json {{"inputs", {{"2", "x"}}}}};
    for (const auto& body : bad) {
        SCOPED_TRACE(body.dump());
        auto r = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token, body.dump());
        EXPECT_EQ(r.status, 400) << r.raw;
        EXPECT_FALSE(r.body["errors"].empty());
    }
    // Leaving the body out altogether is refused like a bad value.
    auto missing = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token);
    EXPECT_EQ(missing.status, 400);
    // After six refusals the chapter still stands at the input step.
    EXPECT_EQ(server.Call("PUT", server.Base() + "chapters/1/start", token).body["payload"]["plan"]["id"], inputStep);
    // The client's own body form: { "inputs": { "1": "..." } } with an escaped quotation mark.
    auto good = server.Call("PUT", server.Base() + "chapters/current/answer?value=1", token, "{ \"inputs\": { \"1\": \"Cap\\\"n\"} }");
    ASSERT_EQ(good.status, 200) << good.raw;
    // The player typed Cap"n; dump() escapes the quotation mark again, so the text to look for is
    // Cap\"n with its backslash.
    EXPECT_NE(good.body["payload"]["plan"]["elements"].dump().find("Cap\\\"n"), std::string::npos);
}

TEST_F(ApiInputTest, AccountsSignUpSignInAttachAndSignOut)
{
    // Two sign-ins with the same udid give the same user but different tokens.
    auto first = server.Call("POST", server.Base() + "auth/guest?adId=1&udid=dev-1&device_id=a&gameCenterId=");
    auto same = server.Call("POST", server.Base() + "auth/guest?adId=1&udid=dev-1&device_id=a&gameCenterId=");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["payload"]["user"]["id"], same.body["payload"]["user"]["id"]);
    EXPECT_NE(first.body["payload"]["token"], same.body["payload"]["token"]);
    // The thread through the rest of the test: sign-up, sign-in and the forced attach must all
    // lead back to this avatar.
    const int avatarId = first.body["session"]["avatar"]["id"];
    // The device's new guest sign-in ended its earlier session.
    EXPECT_EQ(
        server.Call("GET", server.Base() + "chapters/current/assets", first.body["payload"]["token"]).body["failback"]["logout"], true);
    std::string guestToken = same.body["payload"]["token"];

    // Signing up with a guest's token turns that guest into the account: the avatar stays, the
    // blanks around the name go and a new token replaces the old. The e-mail has capitals here but
    // is given in lower case from now on, so it has to match regardless of case.
    auto signup = server.Call("POST", server.Base() + "auth/basic?api=unity&version=1&force=0&api_platform=android", guestToken,
        R"({"adId":"1","gameCenterId":"","email":"Kim@Example.org","password":"s3cret!42","username":"  Kim  "})");
    ASSERT_EQ(signup.status, 200) << signup.raw;
    EXPECT_FALSE(signup.body["payload"]["user"]["guest"].get<bool>());
    EXPECT_EQ(signup.body["payload"]["user"]["username"], "Kim");
    EXPECT_EQ(signup.body["session"]["avatar"]["id"], avatarId);
    std::string accountToken = signup.body["payload"]["token"];
    EXPECT_EQ(server.Call("GET", server.Base() + "avatars/current/chapters/all/grouped", guestToken).body["failback"]["logout"], true)
        << "the guest token was replaced";

    auto taken = server.Call("POST", server.Base() + "auth/basic?force=0", server.NewGuest("other"),
        R"({"email":"kim@example.org","password":"another-secret","username":"K"})");
    EXPECT_EQ(taken.status, 400);

    auto wrong = server.Call("PUT", server.Base() + "auth/basic?force=0", "", R"({"email":"kim@example.org","password":"nope!"})");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_FALSE(wrong.body["errors"].empty());
    auto signin = server.Call("PUT", server.Base() + "auth/basic?force=0", "",
        R"({"adId":"1","gameCenterId":"","email":"kim@example.org","password":"s3cret!42"})");
    ASSERT_EQ(signin.status, 200) << signin.raw;
    EXPECT_EQ(signin.body["session"]["avatar"]["id"], avatarId);

    // Another device's guest attaches to the account: asked first, then forced.
    std::string otherGuest = server.NewGuest("dev-2");
    // With force=0 the server answers with a code to ask the player about, since this device's
    // guest has an avatar of its own. Repeating the request with force=1 settles it in favour of
    // the account's avatar.
    auto ask =
        server.Call("PUT", server.Base() + "auth/basic?force=0", otherGuest, R"({"email":"kim@example.org","password":"s3cret!42"})");
    EXPECT_EQ(ask.body["payload"]["code"], "AVATAR_ALREADY_ASSOCIATED");
    auto forced =
        server.Call("PUT", server.Base() + "auth/basic?force=1", otherGuest, R"({"email":"kim@example.org","password":"s3cret!42"})");
    ASSERT_EQ(forced.status, 200) << forced.raw;
    EXPECT_EQ(forced.body["session"]["avatar"]["id"], avatarId);

    auto recover = server.Call("POST", server.Base("fr-FR") + "auth/basic/password", "", R"({"email":"kim@example.org"})");
    auto recoverUnknown = server.Call("POST", server.Base("fr-FR") + "auth/basic/password", "", R"({"email":"nobody@example.org"})");
    ASSERT_EQ(recover.status, 200);
    // The same message for a known and an unknown e-mail, so recovery does not reveal who has an
    // account.
    EXPECT_EQ(recover.body["payload"]["message"], recoverUnknown.body["payload"]["message"]);
    // The language comes from the address of the request, here fr-FR.
    EXPECT_NE(recover.body["payload"]["message"].get<std::string>().find("mot de passe"), std::string::npos);

    auto out = server.Call("DELETE", server.Base() + "auth/basic", accountToken);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body["status"], "success");
    EXPECT_TRUE(server.Call("GET", server.Base() + "chapters/current/assets", accountToken).body["failback"]["logout"].get<bool>());

    // Tokens and passwords are never stored in the clear.
    auto s = server.App().Database().Lock();
    // Looks for the plain token in the hash column. COUNT gives a row even when nothing matches,
    // so Step must succeed and the number must be 0.
    auto q = s.Prepare("SELECT COUNT(*) FROM tokens WHERE token_hash = ?");
    q.Bind(1, signin.body["payload"]["token"].get<std::string>());
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 0);
    auto p = s.Prepare("SELECT password_hash FROM users WHERE email = 'kim@example.org'");
    ASSERT_TRUE(p.Step());
    // rfind from position 0 can match at the very start alone, so this tests the prefix that marks
    // an encoded Argon2id hash.
    EXPECT_EQ(p.Text(0).rfind("$argon2id$", 0), 0u);
}

TEST_F(ApiInputTest, ErrorReportsAreStoredAndSizeLimited)
{
    auto r = server.Call(
        "POST", server.Base() + "analytics/error/report?api=unity", "", "URL: x\nBODY: \nMETHOD: GET\n", "application/json; charset=UTF-8");
    EXPECT_EQ(r.status, 200) << r.raw;
    // One byte over the limit.
    auto big = server.Call("POST", server.Base() + "analytics/error/report", "", std::string(game::ReportStore::MAX_REPORT_BYTES + 1, 'e'));
    EXPECT_EQ(big.status, 413);
    EXPECT_FALSE(big.body["errors"].empty());
    // The small report was kept although its body is not JSON; the oversized one left no row.
    EXPECT_EQ(game::ReportStore::Count(server.App().Database()), 1);
}

} // namespace
} // namespace quillora::server::testing::api_input_test
