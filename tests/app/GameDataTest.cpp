/*
 * Checks how a sign-in response becomes session state, how that state is stored, and how a later
 * run reads it back. A JSON answer goes through Response into SetLoggedState, which fills the
 * object and writes the stored keys; a second GameData then plays the next run and loads them
 * through IsUserPersisted. The token is kept in SecretStore while the other values are in
 * Preferences, so tests that remove or inspect a key must pick the right store. Refusals,
 * sign-out, the development token and the cached versions are checked against the same two stores.
 * MakeRoot comes first in each test.
 */
#include "app/GameData.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "net/JsonRead.h"

namespace QuilloraTest {
namespace {

using Quillora::GameData;
using Quillora::LoginResponse::RootObject;

// A parse failure is recorded with the JSON text, and an empty response is returned so that the
// test can go on without reading an empty optional.
RootObject Response(const std::string& json) {
    auto r = Quillora::Api::JsonRead::Parse<RootObject>(json);
    EXPECT_TRUE(r.has_value()) << json;
    return r.value_or(RootObject{});
}

// Some members are deliberately of odd types: gender is null, firstname a number, logged_at an
// object, and transactions mixes an object with a number. Parsing must accept them, and the padded
// username must come out trimmed.
const char* kSignIn = R"({
  "status": "success", "errors": [],
  "session": {"avatar": {"id": 77, "energy_daily": 3, "energy_premium": 1, "coins": 20}, "expired": false},
  "payload": {"token": "server-token-abc", "message": "ok", "unknown_member": [1, 2],
              "user": {"id": 501, "guest": true, "state": 1, "username": "  Mira Vale ", "email": "mira@example.org",
                       "gender": null, "firstname": 3, "logged_at": {}, "transactions": [{}, 5]}}
})";

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameDataTest : public AppTest {};

TEST_F(GameDataTest, SignInPersistsAndReadsBackWithTheTokenOutOfThePreferences) {
    MakeRoot();
    GameData signIn;
    ASSERT_TRUE(signIn.SetLoggedState(Response(kSignIn)));
    EXPECT_EQ(signIn.AuthToken, "server-token-abc");
    EXPECT_EQ(signIn.buildAuthDict(), (GameData::HeaderMap{{"Authorization", "Bearer server-token-abc"}}));
    EXPECT_EQ(signIn.GetAvatarId(), 77);
    EXPECT_EQ(signIn.GetUserId(), 501);
    EXPECT_TRUE(signIn.IsGuestUser);
    EXPECT_TRUE(signIn.IsEmailConfirmed());
    EXPECT_EQ(signIn.Username(), "Mira Vale");
    EXPECT_EQ(Quillora::PushTags::Recorded().at("username"), "Mira Vale");

    // This object shares no members with signIn, so what it knows comes from storage.
    // IsUserPersisted does the loading as well as giving the answer, and must run before the
    // values are read.
    GameData next;  // the next run
    ASSERT_TRUE(next.IsUserPersisted());
    EXPECT_EQ(next.AuthToken, "server-token-abc");
    EXPECT_EQ(next.buildAuthDict(), signIn.buildAuthDict());
    EXPECT_EQ(next.GetAvatarId(), 77);
    EXPECT_EQ(next.GetUserId(), 501);
    EXPECT_TRUE(next.IsGuestUser);
    EXPECT_TRUE(next.IsEmailConfirmed());
    EXPECT_EQ(next.Username(), "Mira Vale");
    EXPECT_EQ(next.EmailId, "mira@example.org");
    EXPECT_TRUE(next.IsUserLoggedIn());

    // The secret lives only in its own file, readable by the user alone.
    EXPECT_EQ(ReadText(dir / "preferences.json").find("server-token-abc"), std::string::npos);
    EXPECT_FALSE(Platform::Preferences::Instance().HasKey(GameData::KEY_AUTH_TOKEN));
    EXPECT_NE(ReadText(dir / "secrets.json").find("server-token-abc"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "secrets.json").c_str(), &st), 0);
    // The mask 0777 drops the file type bits from st_mode, leaving the permissions: 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The rows follow the reading order: token, guest flag, email flag, avatar, user, name, email.
// Removing one key leaves that value and the later ones at their defaults. With KEY_USER_ID gone,
// for example, the token, guest flag and avatar 77 are read, but the user id stays 0 and the name
// is not read.
TEST_F(GameDataTest, StoredSignInStopsAtTheFirstMissingKeyKeepingWhatWasRead) {
    MakeRoot();
    struct Case {
        const char* missing;
        // The email flag has no column of its own, which is why the rows for
        // KEY_IS_EMAIL_CONFIRMED and KEY_AVATAR_ID look the same.
        bool tokenRead, guestRead, avatarRead, userRead, nameRead;
    };
    const Case cases[] = {
        {GameData::KEY_AUTH_TOKEN, false, false, false, false, false},
        {GameData::KEY_IS_GUEST, true, false, false, false, false},
        {GameData::KEY_IS_EMAIL_CONFIRMED, true, true, false, false, false},
        {GameData::KEY_AVATAR_ID, true, true, false, false, false},
        {GameData::KEY_USER_ID, true, true, true, false, false},
        {GameData::KEY_USERNAME, true, true, true, true, false},
        {GameData::KEY_EMAIL, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        GameData writer;
        // Signing in again rewrites the key that the previous case deleted, so each case lacks
        // exactly one.
        ASSERT_TRUE(writer.SetLoggedState(Response(kSignIn)));
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not text.
        if (std::string(c.missing) == GameData::KEY_AUTH_TOKEN) Platform::SecretStore::Instance().Delete(c.missing);
        else Platform::Preferences::Instance().DeleteKey(c.missing);

        GameData reader;
        EXPECT_FALSE(reader.IsUserPersisted());
        EXPECT_EQ(reader.AuthToken, c.tokenRead ? "server-token-abc" : "");
        EXPECT_EQ(reader.IsGuestUser, c.guestRead);
        EXPECT_EQ(reader.GetAvatarId(), c.avatarRead ? 77 : 0);
        EXPECT_EQ(reader.GetUserId(), c.userRead ? 501 : 0);
        EXPECT_EQ(reader.Username(), c.nameRead ? "Mira Vale" : "");
        EXPECT_TRUE(reader.buildAuthDict().empty());  // the header is built only after every key
    }
}

TEST_F(GameDataTest, StoredAvatarZeroIsNoSignInAlthoughTheTokenWasRead) {
    MakeRoot();
    GameData writer;
    ASSERT_TRUE(writer.SetLoggedState(Response(kSignIn)));
    // The key is present but holds 0, so this checks the value and not the missing-key path
    // covered above.
    Platform::Preferences::Instance().SetInt(GameData::KEY_AVATAR_ID, 0);
    GameData reader;
    EXPECT_FALSE(reader.IsUserPersisted());
    EXPECT_EQ(reader.AuthToken, "server-token-abc");
    GameData fresh;
    Platform::SecretStore::Instance().Delete(GameData::KEY_AUTH_TOKEN);
    EXPECT_FALSE(fresh.IsUserPersisted());
}

// devMode is accepted as the text "true" and as a JSON boolean. The test token must win both over
// the token in a fresh response and over one already stored.
TEST_F(GameDataTest, DevelopmentModeTestTokenReplacesEveryToken) {
    struct Case {
        const char* config;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"devMode": "true", "test_auth_token": "dev-token-1"})", "dev-token-1"},
        {R"({"devMode": true, "test_auth_token": "dev-token-1"})", "dev-token-1"},
        {R"({"devMode": "TRUE", "test_auth_token": ""})", "server-token-abc"},
        {R"({"devMode": "false", "test_auth_token": "dev-token-1"})", "server-token-abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Each case discards the loaded configuration and gets a new current scene before MakeRoot
        // takes its own configuration text.
        Quillora::Config::Reset();
        scene = std::make_unique<Platform::Scene>();
        scene->MakeCurrent();
        MakeRoot(c.config);
        GameData signIn;
        ASSERT_TRUE(signIn.SetLoggedState(Response(kSignIn)));
        EXPECT_EQ(signIn.AuthToken, c.expected);
        EXPECT_EQ(signIn.buildAuthDict().at("Authorization"), std::string("Bearer ") + c.expected);
        // A stored server token is overridden the same way.
        Platform::SecretStore::Instance().Set(GameData::KEY_AUTH_TOKEN, "server-token-abc");
        // The other keys are still there from signIn, so only the token was put back to the
        // server's value before this read.
        GameData stored;
        ASSERT_TRUE(stored.IsUserPersisted());
        EXPECT_EQ(stored.AuthToken, c.expected);
    }
}

TEST_F(GameDataTest, UserNameIsTrimmedStoredAndTagged) {
    MakeRoot();
    const std::pair<const char*, const char*> cases[] = {
        {"  Ann  ", "Ann"},
        {"\tBob Stone\n", "Bob Stone"},
        {"\xC2\xA0Zo\xC3\xA9\xE3\x80\x80", "Zo\xC3\xA9"},  // no-break and ideographic spaces
        {"   ", ""},
        {"Kai", "Kai"},
    };
    // Each name must reach three places in the same trimmed form: the object, the preferences and
    // the push tag. In the third case the bytes C3 A9 are the letter é and must survive, though
    // multi-byte spaces on both sides are removed.
    for (auto [given, expected] : cases) {
        GameData d;
        d.SetUsername(given);
        EXPECT_EQ(d.Username(), expected);
        EXPECT_EQ(Platform::Preferences::Instance().GetString(GameData::KEY_USERNAME), expected);
        EXPECT_EQ(Quillora::PushTags::Recorded().at("username"), expected);
    }
}

// An expired session, a logout request and a non-empty error list each refuse the sign-in, even
// though an avatar and a token are present.
TEST_F(GameDataTest, RefusedSignInsLeaveTheSessionUnchanged) {
    MakeRoot();
    const char* cases[] = {
        R"({"session": {"expired": true, "avatar": {"id": 5}}, "payload": {"token": "t"}})",
        R"({"failback": {"logout": true}, "session": {"avatar": {"id": 5}}, "payload": {"token": "t"}})",
        R"({"errors": ["bad password"], "session": {"avatar": {"id": 5}}, "payload": {"token": "t"}})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        GameData d;
        EXPECT_FALSE(d.SetLoggedState(Response(json)));
        EXPECT_FALSE(d.IsUserLoggedIn());
        EXPECT_TRUE(d.buildAuthDict().empty());
        // The store is shared by all the cases, so a token saved by one refusal would also show up
        // in the next.
        EXPECT_FALSE(Platform::SecretStore::Instance().Has(GameData::KEY_AUTH_TOKEN));
    }
    // Without an avatar the token is taken but nothing is persisted and the answer is false.
    GameData noAvatar;
    EXPECT_FALSE(noAvatar.SetLoggedState(Response(R"({"payload": {"token": "t"}, "session": {"avatar": {"id": 0}}})")));
    EXPECT_FALSE(Platform::SecretStore::Instance().Has(GameData::KEY_AUTH_TOKEN));
}

TEST_F(GameDataTest, SignInWithoutUserHasEmptyNameAndFlags) {
    MakeRoot();
    GameData d;
    // Old values are set first to prove that a response without a user clears them instead of
    // leaving them in place.
    d.IsGuestUser = true;
    d.EmailId = "old@example.org";
    ASSERT_TRUE(d.SetLoggedState(Response(R"({"payload": {"token": "t2"}, "session": {"avatar": {"id": 9}}})")));
    EXPECT_FALSE(d.IsGuestUser);
    EXPECT_FALSE(d.IsEmailConfirmed());
    EXPECT_EQ(d.Username(), "");
    EXPECT_EQ(d.EmailId, "");
    EXPECT_EQ(d.GetAvatarId(), 9);
}

TEST_F(GameDataTest, SignOutDeletesTheSignInButKeepsTheCacheVersion) {
    MakeRoot();
    GameData d;
    Quillora::ConfigBig::RootObject config;
    config.payload.game.appCacheVersion = "v42";
    d.SetBigConfig(config);
    ASSERT_TRUE(d.SetLoggedState(Response(kSignIn)));
    GameData::HeaderMap sentWith;
    // The hook is static, so it is not tied to this object. It records the headers it is given,
    // which must still hold the token although buildAuthDict is empty once the reset returns.
    GameData::sendSignOutCall = [&](const GameData::HeaderMap& h) { sentWith = h; };

    d.ResetPersistentUser(true);

    EXPECT_EQ(sentWith.at("Authorization"), "Bearer server-token-abc");
    EXPECT_FALSE(d.IsUserLoggedIn());
    EXPECT_TRUE(d.buildAuthDict().empty());
    EXPECT_EQ(d.GetAvatarId(), 77);  // the rest waits for the next sign-in
    auto& prefs = Platform::Preferences::Instance();
    for (const char* key :
         {GameData::KEY_IS_GUEST, GameData::KEY_IS_EMAIL_CONFIRMED, GameData::KEY_AVATAR_ID, GameData::KEY_USER_ID,
          GameData::KEY_USERNAME, GameData::KEY_EMAIL, GameData::KEY_LANGUAGE_FILE_VERSION})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_FALSE(Platform::SecretStore::Instance().Has(GameData::KEY_AUTH_TOKEN));
    EXPECT_EQ(prefs.GetString(GameData::KEY_APP_CACHE_VERSION), "v42");
    GameData next;
    // With the token deleted, the stored sign-in fails at its first key.
    EXPECT_FALSE(next.IsUserPersisted());
}

TEST_F(GameDataTest, LanguageFileVersionEnergyAndTheme) {
    MakeRoot();
    GameData d;
    EXPECT_EQ(d.LanguageFileVersion(), "0");
    d.SetLanguageFileVersion("7");
    // A new object must see the version, which shows that it was stored and not just kept in d.
    EXPECT_EQ(GameData().LanguageFileVersion(), "7");

    int refreshed = 0;
    // Counting the calls shows that one energy update refreshes the panels exactly once.
    GameData::refreshEnergyPanels = [&] { ++refreshed; };
    d.UpdateEnergyInfo(4, 2, 130);
    EXPECT_EQ(d.EnergyDaily, 4);
    EXPECT_EQ(d.EnergyPremium, 2);
    EXPECT_EQ(d.Coins, 130);
    EXPECT_EQ(refreshed, 1);

    EXPECT_EQ(d.GetTheme(), nullptr);
    Quillora::ConfigBig::RootObject config;
    d.SetBigConfig(config);  // no version: nothing stored
    EXPECT_FALSE(Platform::Preferences::Instance().HasKey(GameData::KEY_APP_CACHE_VERSION));
    // A configuration without a theme must give null, just as having no configuration does.
    EXPECT_EQ(d.GetTheme(), nullptr);
}

}  // namespace
}  // namespace QuilloraTest
