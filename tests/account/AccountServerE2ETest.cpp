/*
 * Runs the game against a server process started for each test, so the replies are real and not
 * scripted. SetUp starts the server and learns its address from its output, OpenOnRealServer
 * builds the shell with that address as the game API, and the tests then play through the screens
 * with the shared account helpers. The order matters: the address exists only after SetUp has read
 * it, and the game is torn down before the server stops. Without a server binary in the build the
 * tests are skipped.
 */
#include "ChildProcess.h"
#include "account/AccountFixture.h"
#include "platform/sdk/IdentityProvider.h"

// The account screens against the real reference server: a guest's progress survives making
// an account, signing out and signing in again; the social network's signed profile is
// accepted by the server.
namespace QuilloraTest {
namespace {

class AccountServerE2E : public AccountTest {
protected:
    // A skip or failed assertion here keeps the test body from running, but TearDown still
    // follows, so Stop can be reached without a started process.
    void SetUp() override {
        AccountTest::SetUp();
#ifndef QUILLORA_SERVER_BIN
        GTEST_SKIP() << "the reference server is not part of this build";
#else
        // The database and the mail outbox live under the test's data directory, next to the files
        // the game itself writes.
        const auto dir = Platform::Paths::DataDir();
        std::filesystem::create_directories(dir / "server");
        // The provider makes its key pair when the social SDK starts; the server reads the
        // public half once it exists.
        ASSERT_TRUE(
            serverProcess.Start({QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server" / "quillora.db").string(),
                                 "--content", std::string(QUILLORA_SOURCE_DIR) + "/server/content", "--identity-key",
                                 Platform::IdentityProvider::KeyFile().string() + ".pub", "--mail-outbox",
                                 (dir / "server" / "outbox").string()}));
        std::optional<std::string> line;
        const std::string prefix = "listening on ";
        // Port 0 lets the system pick a free port, so the address has to be read from the server's
        // output. Lines without the prefix are passed over; the loop also ends when no line comes,
        // which the assertion below reports.
        while ((line = serverProcess.ReadLine(20)) && line->rfind(prefix, 0) != 0) {}
        ASSERT_TRUE(line) << "the server did not start";
        // Cuts off the 13 characters of the prefix and keeps the rest of the line as the address.
        address = line->substr(prefix.size());
#endif
    }
    // The game goes first, because its teardown still settles outstanding work and may need a
    // server that answers.
    void TearDown() override {
        AccountTest::TearDown();
        serverProcess.Stop();
    }
    // Takes the place of Open for these tests. The start-up services are installed by plain
    // pointer, so the object is static and outlives the test; they must be in place before Build,
    // which runs the start-up.
    void OpenOnRealServer() {
        static TestStartupServices services;
        Quillora::StartupServices::Install(&services);
        Quillora::AppShellOptions options;
        options.runStartup = true;
        options.configJSON = R"({"gameApi":")" + address + R"(","domain":"quillora","devMode":"false"})";
        auto built = Quillora::AppShell::Build(*scene, options);
        ASSERT_TRUE(built.ok) << built.error;
        canvas = built.canvas;
        screens = built.accounts;
        Frame();
    }
    int Avatar() { return Quillora::GameManager::Instance->gameData->GetAvatarId(); }

    ChildProcess serverProcess;
    std::string address;
};

// Follows one avatar through guest play, sign-up, sign-out and sign-in, with a refused password on
// both forms along the way.
TEST_F(AccountServerE2E, AGuestMakesAnAccountSignsOutAndFindsItsAvatarAgain) {
    OpenOnRealServer();
    ASSERT_TRUE(WaitForTop("TitleScreen", 20));
    Press("TitleScreen/Bottom/BtnPlayNow");
    ASSERT_TRUE(WaitForTop("HomeScreen", 20));
    const int guestAvatar = Avatar();
    // Makes sure there is a real avatar; otherwise the comparison at the end could match two unset
    // ids.
    ASSERT_GT(guestAvatar, 0);

    Push(screens.myAccount);
    Press("MyAccountScreen/Scroll/Viewport/Content/MergeAccount/BtnNoAccountYet");
    Run(0.5);
    ASSERT_EQ(Top(), "SignupQuilloraAccount");
    Type(SIGNUP + "InputEmail", "e2e@example.org");
    // Four characters get past the form's own check, so the request reaches the server, whose rule
    // of 8 to 128 then refuses it.
    Type(SIGNUP + "InputPassword", "abcd");
    Type(SIGNUP + "InputCharacterName", "Kim");
    Press(SIGNUP + "BtnSignUp");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 20));
    EXPECT_NE(PopupMessage().find("8 to 128"), std::string::npos)
        << "the server judges the password: " << PopupMessage();
    AnswerPopup(true);
    // Only the password is typed again: a refused sign-up keeps the address and the name in the
    // form.
    Type(SIGNUP + "InputPassword", "harbour-lantern-7");
    Press(SIGNUP + "BtnSignUp");
    ASSERT_TRUE(WaitForTop("MyAccountScreen", 20));
    EXPECT_FALSE(Quillora::GameManager::Instance->gameData->IsGuestUser);

    Press("MyAccountScreen/Scroll/Viewport/Content/BtnLogout");
    ASSERT_TRUE(WaitForTop("TitleScreen", 20));
    Push(screens.login);
    Type(LOGIN + "InputEmail", "e2e@example.org");
    // Differs from the right password in its last character alone, so the refusal comes from the
    // server's comparison and not from a length rule.
    Type(LOGIN + "InputPassword", "harbour-lantern-8");
    Press(LOGIN + "BtnSignIn");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }, 20));
    EXPECT_EQ(PopupMessage(), "Wrong e-mail address or password.");
    AnswerPopup(true);
    Type(LOGIN + "InputPassword", "harbour-lantern-7");
    Press(LOGIN + "BtnSignIn");
    ASSERT_TRUE(WaitForTop("HomeScreen", 20));
    EXPECT_EQ(Avatar(), guestAvatar) << "the same avatar, with its progress";
}

TEST_F(AccountServerE2E, TheServerAcceptsTheProvidersSignedProfile) {
    OpenOnRealServer();
    ASSERT_TRUE(WaitForTop("TitleScreen", 20));
    auto& fb = Quillora::Social::FBManager::Instance();
    fb.Init();
    // Init finishes in the background, so the test pumps frames until the SDK is ready before it
    // presses the button.
    ASSERT_TRUE(PumpUntil([] { return Platform::SocialLoginSdk::Instance().IsInitialized(); }));
    Push(screens.login);
    Press(LOGIN + "BtnFacebook");
    Run(0.1);
    ASSERT_NE(Platform::SdkDialogPanel::Current(), nullptr);
    // Accepting the consent panel lets the signed profile go on to the server.
    Platform::SdkDialogPanel::Current()->Answer(true);
    ASSERT_TRUE(WaitForTop("HomeScreen", 20));
    // The test types this name nowhere, so it can only have come in through the social sign-in.
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->Username(), "Ann_Lee");
    EXPECT_GT(Avatar(), 0);
}

}  // namespace
}  // namespace QuilloraTest
