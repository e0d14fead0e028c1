/*
 * Follows the social login from the raw profile to the signed token and the request to
 * /auth/facebook, and covers the games services and the sharing of a screenshot. A login opens a
 * consent dialog, continues on the SDK's worker and ends in a profile event or, on the login
 * screen, in a request. StartSdk has to run before a login because it waits for the SDK and
 * replaces the event handlers. Handlers and the capture hook live outside the fixture, so TearDown
 * resets them between tests.
 */
#include <sodium.h>
#include <fstream>

#include "account/AccountFixture.h"
#include "account/SocialManager.h"
#include "account/TakeScreenshot.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/sdk/IdentityProvider.h"
#include "platform/time/Scheduler.h"

namespace QuilloraTest {
namespace {

using Quillora::Social::FBManager;

class SocialTest : public AccountTest {
protected:
    // The SDK initialised, with profile events recorded.
    void StartSdk() {
        auto& fb = FBManager::Instance();
        fb.Init();
        ASSERT_TRUE(PumpUntil([] { return Platform::SocialLoginSdk::Instance().IsInitialized(); }));
        // This drops handlers subscribed so far, so the test of the login screen calls StartSdk
        // before it pushes that screen.
        fb.OnFacebookProfileLoaded.Clear();
        fb.OnFacebookProfileError.Clear();
        // The handlers capture this fixture, so TearDown has to remove them before the fixture is
        // gone.
        fb.OnFacebookProfileLoaded.Subscribe(
            [this](const std::string& token, const std::string& id, const std::string& email, const std::string& name) {
                loaded.push_back({token, id, email, name});
            });
        fb.OnFacebookProfileError.Subscribe([this](int code) { errors.push_back(code); });
    }
    void TearDown() override {
        // The manager may not exist at this point, so the pointer is tested before its events are
        // cleared.
        if (auto* fb = FBManager::instance.Get()) {
            fb->OnFacebookProfileLoaded.Clear();
            fb->OnFacebookProfileError.Clear();
        }
        // The hook is static; a replacement left in place would serve the next test as well.
        Quillora::Social::TakeScreenshot::captureFrame = nullptr;
        AccountTest::TearDown();
    }
    // Each entry holds token, id, email and name in that order, so index 3 is the name.
    std::vector<std::array<std::string, 4>> loaded;
    std::vector<int> errors;
};

TEST_F(SocialTest, TheProfileBecomesANameOrAnErrorCode) {
    Open();
    StartSdk();
    auto& fb = FBManager::Instance();
    struct Case {
        const char* raw;
        int error;  // 0: loaded
    };
    // The first profile is complete and gives "Ann_Lee"; each of the others lacks one field and
    // maps to the code for that field. A missing last name alone is enough for ERROR_USERNAME.
    for (const Case& c :
         {Case{R"({"id":"7","email":"ann@x.org","first_name":"Ann","last_name":"Lee"})", 0},
          Case{R"({"id":"7","first_name":"Ann","last_name":"Lee"})", FBManager::ERROR_EMAIL},
          Case{R"({"id":"7","email":"ann@x.org","first_name":"Ann"})", FBManager::ERROR_USERNAME},
          Case{R"({"email":"ann@x.org","first_name":"Ann","last_name":"Lee"})", FBManager::ERROR_FB_ID}}) {
        SCOPED_TRACE(c.raw);
        loaded.clear();
        errors.clear();
        fb.HandleProfile(false, false, "", c.raw);
        if (c.error == 0) {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0][3], "Ann_Lee");
            EXPECT_EQ(loaded[0][1], "7");
        } else {
            EXPECT_TRUE(loaded.empty());
            EXPECT_EQ(errors, std::vector<int>{c.error});
        }
    }
    // The last case of the loop left its code behind.
    errors.clear();
    fb.HandleProfile(true, false, "", "");
    fb.HandleProfile(false, false, "boom", "");
    fb.HandleProfile(false, true, "", "{}");
    fb.HandleProfile(false, false, "", "");
    // Four calls yield three codes, so one of them has to stay silent. Comparing the whole vector
    // checks the order and catches an extra code as well as a missing one.
    EXPECT_EQ(errors, (std::vector<int>{FBManager::ERROR_NO_RESULT, FBManager::ERROR_UNKNOWN,
                                        FBManager::ERROR_USER_CANCELLED}));
}

TEST_F(SocialTest, ACancelledConsentRaisesNothingAndAnAcceptedOneSignsTheProfile) {
    Open();
    StartSdk();
    FBManager::Instance().LoginWithReadPerm();
    Run(0.1);
    ASSERT_NE(Platform::SdkDialogPanel::Current(), nullptr) << "the network's consent sheet is shown";
    EXPECT_EQ(Platform::Time::timeScale(), 0.f) << "the game waits under the sheet";
    Platform::SdkDialogPanel::Current()->Answer(false);
    // A refusal raises no event to wait for. The worker is drained first, then Settle gives its
    // results the chance to arrive, and only after that do the empty lists mean anything.
    Platform::SocialLoginSdk::Instance().Worker().WaitIdle();
    Settle();
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Platform::Time::timeScale(), 1.f);

    FBManager::Instance().LoginWithReadPerm();
    Run(0.1);
    Platform::SdkDialogPanel::Current()->Answer(true);
    ASSERT_TRUE(PumpUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(loaded[0][3], "Ann_Lee");
    EXPECT_EQ(loaded[0][2], "ann.lee@social.example");
    // The token is the identity provider's: signed by the key pair in its file, naming the profile.
    const std::string token = loaded[0][0];
    // The token is a text, a dot and a signature. The position of the dot is also the length of
    // the signed text, which is verified as it stands, without decoding it first.
    const auto dot = token.find('.');
    ASSERT_NE(dot, std::string::npos);
    std::ifstream pubFile(Platform::IdentityProvider::KeyFile().string() + ".pub");
    std::string hex;
    // The file holds the public key as hex text; its 32 bytes take 64 digits.
    pubFile >> hex;
    unsigned char pk[32], sig[64];
    size_t len = 0;
    ASSERT_EQ(sodium_hex2bin(pk, 32, hex.data(), hex.size(), nullptr, &len, nullptr), 0);
    ASSERT_EQ(sodium_base642bin(sig, 64, token.data() + dot + 1, token.size() - dot - 1, nullptr, &len, nullptr,
                                sodium_base64_VARIANT_URLSAFE_NO_PADDING),
              0);
    EXPECT_EQ(crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(token.data()), dot, pk), 0);
    // The token does not carry the public key, so whoever verifies it must have the key from
    // elsewhere, as the server does through its --identity-key option.
    EXPECT_EQ(token.find(hex), std::string::npos);
}

TEST_F(SocialTest, SocialSignInSendsTheSignedTokenAndGoesHome) {
    Open();
    StartSdk();
    Push(screens.login);
    answers["/auth/facebook"] = Login("social-token", false);
    Press("LoginScreen/Scroll/Viewport/Content/BtnFacebook");
    Run(0.1);
    Platform::SdkDialogPanel::Current()->Answer(true);
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    auto sent = Calls("/auth/facebook");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["username"], "Ann_Lee");
    // The request carries the token that the SDK holds, the one whose signature the test above
    // verifies.
    EXPECT_EQ(body["accessToken"], Platform::SocialLoginSdk::Instance().AccessToken());
    EXPECT_TRUE(sent[0].authorization.empty());
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->AuthToken, "social-token");
}

TEST_F(SocialTest, GamesServicesKeepOnePlayerIdAndTheBestScores) {
    Open();
    auto& games = Quillora::Social::SocialManager::Instance();
    std::vector<bool> auth;
    // OnAuthenticate is static and the handler refers to a local vector, so the id is kept to
    // unsubscribe at the end.
    auto id = Quillora::Social::SocialManager::OnAuthenticate.Subscribe([&](bool ok) { auth.push_back(ok); });
    // The game's start-up begins the sign-in itself; on a slow machine it has already ended.
    if (!games.IsUserAuthenticated()) {
        EXPECT_EQ(games.GetUserID(), "") << "before the sign-in has finished";
        games.AuthenticateUser();
        // Either sign is accepted, since the sign-in begun at start-up may finish around this
        // call.
        ASSERT_TRUE(PumpUntil([&] { return !auth.empty() || games.IsUserAuthenticated(); }));
        if (!auth.empty()) {
            EXPECT_TRUE(auth[0]);
        }
    }
    EXPECT_TRUE(games.IsUserAuthenticated());
    const std::string player = games.GetUserID();
    EXPECT_FALSE(player.empty());
    games.SubmitScore("ios", "chapters", 5);
    // The lower score comes second on purpose: keeping the best gives 5, while a plain overwrite
    // would give 3.
    games.SubmitScore("ios", "chapters", 3);
    games.SubmitAchievement("ios", "first-chapter", 100.0);
    // Submissions are handled on a worker, so it has to be idle before the scores are read.
    Platform::GamesServicesSdk::Instance().Worker().WaitIdle();
    Settle();
    EXPECT_EQ(Platform::GamesServicesSdk::Instance().Scores().at("chapters"), 5);
    EXPECT_EQ(Platform::GamesServicesSdk::Instance().Achievements().at("first-chapter"), 100.0);

    Platform::GamesServicesSdk::Instance().Reset();
    // The earlier results are cleared after the reset, so the wait below ends on a new event and
    // not an old one.
    auth.clear();
    games.AuthenticateUser();
    ASSERT_TRUE(PumpUntil([&] { return !auth.empty(); }));
    EXPECT_EQ(games.GetUserID(), player) << "the same player on this device";
    Quillora::Social::SocialManager::OnAuthenticate.Unsubscribe(id);
}

TEST_F(SocialTest, AScreenshotIsUploadedAsJpegAndItsAddressShared) {
    Open(true);
    StartSdk();
    // Replaces the real frame with a plain one of 8 by 4 pixels at four bytes each, 128 bytes in
    // all, so the size of the decoded picture is known.
    Quillora::Social::TakeScreenshot::captureFrame = [](Platform::Bitmap& out) {
        out.width = 8;
        out.height = 4;
        out.rgba.assign(8 * 4 * 4, 200);
        return true;
    };
    answers["/shared"] = R"({"status":"success","errors":[],)" + Session(4, 3, 20, 2) +
                         R"(,"payload":{"url":"http://127.0.0.1/shared/0123456789abcdef0123456789abcdef.jpg"}})";
    auto* shot = canvas->AddComponent<Quillora::Social::TakeScreenshot>();
    shot->Capture();
    // The test frames have no end-of-frame step of their own.
    ASSERT_TRUE(PumpUntil([] {
        Platform::Scheduler::Instance().EndOfFrame();
        return Platform::SdkDialogPanel::Current() != nullptr;
    }));
    auto sent = Calls("/assets/11/shared");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].authorization, "Bearer stored-token");
    std::string b64 = nlohmann::json::parse(sent[0].body)["image"];
    // Base64 spends four characters on three bytes, so a buffer as long as the text is large
    // enough; it is cut to the decoded length below.
    std::vector<uint8_t> jpeg(b64.size());
    size_t len = 0;
    ASSERT_EQ(sodium_base642bin(jpeg.data(), jpeg.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                                sodium_base64_VARIANT_ORIGINAL),
              0);
    jpeg.resize(len);
    ASSERT_GE(len, 3u);
    // A JPEG stream begins with the bytes FF D8; the length check above makes reading them valid.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto decoded = Platform::ImageCodec::Decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);

    EXPECT_TRUE(Platform::SocialNetworkSdk::Instance().Shares().empty())
        << "nothing is posted before the player confirms";
    Platform::SdkDialogPanel::Current()->Answer(true);
    // Read straight after the answer without a wait, so confirming has to record the share within
    // the call.
    auto shares = Platform::SocialNetworkSdk::Instance().Shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].caption, "Hey, check this out!");
    // The shared picture is the address from the server's answer, not the local image.
    EXPECT_EQ(shares[0].picture, "http://127.0.0.1/shared/0123456789abcdef0123456789abcdef.jpg");
    EXPECT_TRUE(shares[0].link.empty());
}

}  // namespace
}  // namespace QuilloraTest
