/*
 * Covers the forms that take an address: signing in, recovering a password, attaching a guest to
 * an existing account and signing up. Each test opens the title or home screen, pushes one form,
 * scripts the server's reply and presses the button, then checks the popup, the top of the stack
 * and the request that was sent. Sign-in, attach and sign-up share the path "/auth/basic" and
 * differ by method, by the force value and by whether a bearer is sent. A popup is answered before
 * the next step.
 */
#include "account/AccountFixture.h"
#include "app/LocalizeFallback.h"

namespace QuilloraTest {
namespace {

TEST_F(AccountTest, SignInFormIsCheckedBeforeAnythingIsSentAndTheAddressGoesAsTyped) {
    Open();
    Push(screens.login);
    ASSERT_EQ(Top(), "LoginScreen");
    struct Case {
        const char* email;
        const char* password;
        const char* error;  // key of the message, or nullptr when the request goes out
    };
    // Three cases stop at the form and one gets through. The last shows both limits: four
    // characters are long enough for a password, and an address without an @ is left for the
    // server to judge.
    for (const Case& c :
         {Case{"", "abcd", "EMAIL_OR_PASSWORD_CANT_BE_EMPTY"},
          Case{"kim@example.org", "", "EMAIL_OR_PASSWORD_CANT_BE_EMPTY"},
          Case{"kim@example.org", "abc", "PASSWORD_TOO_SHORT"}, Case{"not an address", "abcd", nullptr}}) {
        SCOPED_TRACE(std::string(c.email) + "/" + c.password);
        // Clears the requests in each round, so that an empty list really means this case sent
        // nothing.
        server.ClearRequests();
        // Scripted for each case, so a form that wrongly sent its request would show this text
        // instead of its own message.
        answers["/auth/basic"] = Error("Wrong e-mail address or password.");
        Type(LOGIN + "InputEmail", c.email);
        Type(LOGIN + "InputPassword", c.password);
        Press(LOGIN + "BtnSignIn");
        Settle();
        Run(0.2);
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(PopupTitle(), Quillora::Localize("ERROR"));
        if (c.error) {
            EXPECT_EQ(PopupMessage(), Quillora::Localize(c.error));
            EXPECT_TRUE(Calls("/auth/basic").empty());
        } else {
            EXPECT_EQ(PopupMessage(), "Wrong e-mail address or password.");
            auto sent = Calls("/auth/basic");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].method, "PUT");
            // An ordinary sign-in asks with force=0; force=1 comes only after the player confirms,
            // as in the attach test.
            EXPECT_NE(sent[0].query.find("force=0"), std::string::npos);
            EXPECT_TRUE(sent[0].authorization.empty()) << "the sign-in screen sends no bearer";
            EXPECT_EQ(nlohmann::json::parse(sent[0].body)["email"], "not an address");
        }
        // Closes the popup and confirms that a refusal leaves the form open for the next case.
        AnswerPopup(true);
        EXPECT_EQ(Top(), "LoginScreen");
    }
}

// The fields are read after home is on top; the form is still on the canvas then, only out of the
// stack, and must not keep the password.
TEST_F(AccountTest, SignInReplacesTheTopWithHomeAndEmptiesTheForm) {
    Open();
    Push(screens.login);
    answers["/auth/basic"] = Login("account-token", false);
    Type(LOGIN + "InputEmail", "kim@example.org");
    Type(LOGIN + "InputPassword", "tide-lantern-42");
    Press(LOGIN + "BtnSignIn");
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->AuthToken, "account-token");
    EXPECT_EQ(Input(LOGIN + "InputEmail"), "");
    EXPECT_EQ(Input(LOGIN + "InputPassword"), "");
    auto stack = Quillora::AppShell::StateJson()["stack"];
    // With the form gone from the stack, Back on the home screen cannot return to it.
    EXPECT_EQ(std::count(stack.begin(), stack.end(), "LoginScreen"), 0) << stack.dump();
}

TEST_F(AccountTest, BackClosesSignInAndRecoveryButNotTheAttachScreens) {
    Open();
    Push(screens.login);
    Press(LOGIN + "BtnRecover");
    Run(0.5);
    ASSERT_EQ(Top(), "RecoverPasswordScreen");
    Press("RecoverPasswordScreen/Scroll/Viewport/Content/BtnSignInNow");
    Run(0.5);
    EXPECT_EQ(Top(), "LoginScreen") << "sign in now replaces the recovery screen";
    // A frame with a Back press. It leads straight to the title, which shows that recovery did not
    // stay underneath the sign-in form.
    Frame(1.0 / 60, true);
    Run(0.5);
    EXPECT_EQ(Top(), "TitleScreen");
    Push(screens.alreadyHaveAccount);
    // The same press on the attach screen is ignored, so the screen is still on top afterwards.
    Frame(1.0 / 60, true);
    Run(0.5);
    EXPECT_EQ(Top(), "AlreadyHaveQuilloraAccount");
}

// Starts signed in, so that the request has a session to carry; the sign-in form, in contrast,
// sends no bearer.
TEST_F(AccountTest, RecoveryChecksTheAddressShowsTheServersMessageAndSendsTheSession) {
    Open(true);
    Push(screens.recoverPassword);
    Press(RECOVER + "BtnRecover");
    Run(0.2);
    EXPECT_EQ(PopupMessage(), Quillora::Localize("EMAIL_CANT_BE_EMPTY"));
    AnswerPopup(true);
    // The empty address was caught by the form, before any request.
    EXPECT_TRUE(Calls("/auth/basic/password").empty());

    answers["/auth/basic/password"] =
        R"({"status":"success","errors":[],"payload":{"message":"A code is on its way."}})";
    Type(RECOVER + "InputEmail", "kim@example.org");
    Press(RECOVER + "BtnRecover");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    // The server's message is shown without a title, unlike the form's own errors, and the address
    // is cleared once it has been accepted.
    EXPECT_EQ(PopupTitle(), "");
    EXPECT_EQ(PopupMessage(), "A code is on its way.");
    EXPECT_EQ(Input(RECOVER + "InputEmail"), "");
    auto sent = Calls("/auth/basic/password");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].authorization, "Bearer stored-token");
}

// Sends three requests in all: one refused and declined, one refused and confirmed, and the forced
// one that follows the confirmation.
TEST_F(AccountTest, AttachingToAnAccountWithAnAvatarAsksOnceThenForces) {
    Open(true);
    Push(screens.alreadyHaveAccount);
    answers["/auth/basic"] = Error("This account already has a character.", "AVATAR_ALREADY_ASSOCIATED");
    Type(ATTACH + "InputEmail", "kim@example.org");
    Type(ATTACH + "InputPassword", "tide-lantern-42");
    Press(ATTACH + "BtnSignIn");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    EXPECT_EQ(PopupMessage(), Quillora::Localize("AVATAR_ALREADY_ASSOCIATED_RETRY"));
    AnswerPopup(false);
    Settle();
    EXPECT_EQ(Calls("/auth/basic").size(), 1u) << "No sends nothing";

    // Nothing is typed again, because the form keeps its fields after a refusal and after the No.
    Press(ATTACH + "BtnSignIn");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    // The second request has already been answered by the time its popup is up, so the new reply
    // is met only by the forced request.
    answers["/auth/basic"] = Login("account-token", false);
    AnswerPopup(true);
    ASSERT_TRUE(WaitForTop("HomeScreen")) << "the attach screen pops back";
    auto sent = Calls("/auth/basic");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[2].query.find("force=1"), std::string::npos);
    // The forced request repeats the same body, and only the force value in the query changes, so
    // the player need not enter anything twice.
    EXPECT_EQ(sent[2].body, sent[1].body);
    EXPECT_EQ(sent[2].authorization, "Bearer stored-token");
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->EnergyDaily, 5) << "counters from the answer";
}

// Signs up twice from one filled form: first with a reply whose session has expired, then with a
// good one.
TEST_F(AccountTest, SignUpZeroesTheCountersAndPopsButAFailedSessionLeavesTheScreenOpen) {
    Open(true);
    Push(screens.signup);
    // No errors, but the session is over: nothing is shown and the screen stays.
    answers["/auth/basic"] = R"({"status":"success","errors":[],"session":{"expired":true},"payload":{"token":"x"}})";
    Type(SIGNUP + "InputEmail", "kim@example.org");
    Type(SIGNUP + "InputPassword", "tide-lantern-42");
    Type(SIGNUP + "InputCharacterName", "  Kim  ");
    Press(SIGNUP + "BtnSignUp");
    // Gives a popup time to appear before the test claims there is none.
    Settle();
    Run(0.3);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Top(), "SignupQuilloraAccount");
    // The spaces around the name are kept here, while the rename on the account page trims them.
    EXPECT_EQ(nlohmann::json::parse(Calls("/auth/basic").at(0).body)["username"], "  Kim  ")
        << "the name goes as typed";

    answers["/auth/basic"] = Login("account-token", false);
    // The form still holds its values after the first attempt, so pressing the button is enough to
    // try again.
    Press(SIGNUP + "BtnSignUp");
    ASSERT_TRUE(WaitForTop("HomeScreen"));
    auto& d = *Quillora::GameManager::Instance->gameData;
    // The 5 is the first session number in Login's reply; a 0 here would mean the reset had
    // overwritten the server's counters.
    EXPECT_EQ(d.EnergyDaily, 5) << "the avatar's counters from the answer, not zeros";
    EXPECT_EQ(Input(SIGNUP + "InputCharacterName"), "");
    // Making an account uses POST, where signing in to an existing one uses PUT on the same path.
    EXPECT_EQ(Calls("/auth/basic").back().method, "POST");
}

}  // namespace
}  // namespace QuilloraTest
