/*
 * Checks what the game does with server answers: error lists shown in a popup, an ended session,
 * failed calls offered for retry, and sign-out. Build must run before a test touches root, because
 * it makes the shell against a local FaultServer and adds the two screens that navigation can land
 * on. Most tests hand a response object straight to a handler on root and then press the popup's
 * buttons; the last one lets a real request go to the server. Effects that need time are let
 * through with Advance, Frame or PumpUntil before they are checked.
 */
#include "NetTestSupport.h"

#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "net/BaseRootObject.h"
#include "platform/ui/Button.h"

namespace QuilloraTest {
namespace {

using Quillora::Api::BaseRootObject;

// Fields other than errors keep their defaults, so an empty list gives a response that
// Response_HasErrors must turn down.
BaseRootObject WithErrors(std::vector<std::string> errors) {
    BaseRootObject r;
    r.errors = std::move(errors);
    return r;
}

class ResponseHandlingTest : public NetTest {
protected:
    // ASSERT_NE needs a void function and returns from Build alone, not from the calling test;
    // with no canvas, title and home would stay null.
    void Build(bool devMode) {
        BuildShell(server.Address(), devMode);
        auto* canvas = root->gameObject()->scene()->Find("UICanvas");
        ASSERT_NE(canvas, nullptr);
        title = canvas->AddChild("Title")->AddComponent<Quillora::CustomScreen>();
        home = canvas->AddChild("Home")->AddComponent<Quillora::CustomScreen>();
        root->titleScreen = title;
        root->homeScreen = home;
    }
    std::string Message() { return popup->parts().message->text; }
    std::string Title() { return popup->parts().title->text; }

    FaultServer server;
    Quillora::CustomScreen* title = nullptr;
    Quillora::CustomScreen* home = nullptr;
};

TEST_F(ResponseHandlingTest, ServerErrorsAreJoinedAndNamedInDevelopmentMode) {
    // The header becomes the first line of the message in development mode only, and an empty
    // header must not leave a blank line in front.
    struct Case {
        bool devMode;
        std::string header;
        std::string expected;
    } cases[] = {
        {false, "getAPI_chapterSMSList", "First\nSecond"},
        {true, "getAPI_chapterSMSList", "getAPI_chapterSMSList\nFirst\nSecond"},
        {true, "", "First\nSecond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The shell is built once, on the first pass, with development mode off. The second case
        // can therefore show its header only if the mode is looked up when the errors are shown.
        Quillora::Config::SetOverride("devMode", c.devMode ? "true" : "false");
        if (!root) Build(false);
        // Loading is switched on first, so that its end can be put down to Response_ShowErrors.
        loading->EnableDisableObject(true, false);
        auto response = WithErrors({"First", "Second"});
        EXPECT_TRUE(Quillora::GameManager::Response_HasErrors(response));
        root->Response_ShowErrors(c.header, response, false);
        EXPECT_FALSE(loading->IsLoading());
        ASSERT_TRUE(popup->PopupState());
        EXPECT_EQ(Title(), Quillora::Localize("ALERT_ERRORS_TITLE"));
        EXPECT_EQ(Message(), c.expected);
        // Closes the popup, so that the next pass sees one opened by its own call.
        popup->OkayClickEvent();
    }
    EXPECT_FALSE(Quillora::GameManager::Response_HasErrors(WithErrors({})));
}

TEST_F(ResponseHandlingTest, DismissingTheErrorsReturnsHomeWhenAsked) {
    Build(false);
    // With Title on the stack the two halves can be told apart: the first dismissal must leave it
    // on top, the second must replace it.
    Quillora::BackStackManager::Instance().PushScene(title, true, {});
    root->Response_ShowErrors("x", WithErrors({"gone"}), false);
    popup->OkayClickEvent();
    Advance(0.5);
    EXPECT_EQ(Quillora::BackStackManager::Instance().StackNames().back(), "Title");

    root->Response_ShowErrors("x", WithErrors({"gone"}), true);
    // The back key has to dismiss the popup just as the okay button does. Comparing the whole
    // stack shows that Title is gone, not merely covered by Home.
    Frame(1.0 / 60, /*backKey=*/true);
    Advance(0.5);
    EXPECT_EQ(Quillora::BackStackManager::Instance().StackNames(), (std::vector<std::string>{"Home"}));
}

TEST_F(ResponseHandlingTest, AnEndedSessionSignsOutWithoutAskingTheServer) {
    Build(false);
    int signOutCalls = 0;
    // A counter takes the place of the sign-out request, so a call to the server would show as a
    // count above zero.
    Quillora::GameData::sendSignOutCall = [&](const Quillora::GameData::HeaderMap&) { ++signOutCalls; };
    root->gameData->AuthToken = "t";
    BaseRootObject over;
    // This flag alone ends the session; the response carries no errors.
    over.failback.logout = true;
    EXPECT_TRUE(root->Response_IsLoggedOut(over));
    EXPECT_EQ(signOutCalls, 0);
    EXPECT_FALSE(root->gameData->IsUserLoggedIn());
    EXPECT_EQ(Quillora::BackStackManager::Instance().StackNames(), (std::vector<std::string>{"Title"}));
}

TEST_F(ResponseHandlingTest, RetriesRunAtOnceWhileTheyLastThenQueueOnTheNetworkBox) {
    Build(false);
    int runs = 0;
    // With retries left the action runs inside the call and the count comes back one lower, here 2
    // to 1.
    EXPECT_EQ(root->Response_ErrorRetry(2, [&] { ++runs; }), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(NetPopupShown());

    loading->EnableDisableObject(true, true);
    // At zero or below the action is stored and the result is 0. Steps of 1, 10 and 100 make the
    // final 111 prove that each action ran exactly once.
    EXPECT_EQ(root->Response_ErrorRetry(0, [&] { runs += 10; }), 0);
    EXPECT_EQ(root->Response_ErrorRetry(-1, [&] { runs += 100; }), 0);
    EXPECT_FALSE(loading->IsLoading());
    ASSERT_TRUE(NetPopupShown());
    EXPECT_EQ(netError->retryItems.size(), 2u);
    netError->OkayClickEvent();
    EXPECT_EQ(runs, 111);
    EXPECT_TRUE(netError->retryItems.empty());

    root->Response_ErrorRetry(0, [] {});
    netError->NoClickEvent();
    EXPECT_TRUE(Platform::Application::quitRequested());
}

TEST_F(ResponseHandlingTest, ThePopupFormsCallBackWithTheirArgumentsOrQuit) {
    Build(false);
    std::vector<std::string> calls;
    // Both questions are asked before a button is pressed. The first okay must answer the first
    // one, giving "4t9" from 4, true and 9; the refusal then meets the second, which quits without
    // calling back.
    root->Response_ErrorRetry(
        [&](int x, bool y, int c) { calls.push_back(std::to_string(x) + (y ? "t" : "f") + std::to_string(c)); }, 4,
        true, 9);
    root->Response_ErrorRetry([&](int x, bool y) { calls.push_back(std::to_string(x) + (y ? "t" : "f")); }, 2, false);
    ASSERT_TRUE(popup->PopupState());
    EXPECT_EQ(Message(), Quillora::Localize("NETWORK_PROBLEM_RETRY_ASK"));
    EXPECT_TRUE(popup->btnNo->gameObject()->activeSelf());
    popup->OkayClickEvent();
    Advance(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"4t9"}));
    EXPECT_FALSE(Platform::Application::quitRequested());
    popup->NoClickEvent();
    Advance(0.2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Platform::Application::quitRequested());
}

TEST_F(ResponseHandlingTest, ErrorMessagesPutTheirHeaderFirst) {
    Build(false);
    root->ShowErrorMessage("Header", "Description");
    EXPECT_EQ(Message(), "Header\nDescription");
    popup->OkayClickEvent();
    // An empty header must not leave a leading line break.
    root->ShowErrorMessage("", "Description");
    EXPECT_EQ(Message(), "Description");
    EXPECT_FALSE(popup->btnNo->gameObject()->activeSelf());
}

TEST_F(ResponseHandlingTest, SigningOutTellsTheServerWithTheOldToken) {
    // The server refuses the sign-out, which must not keep the user signed in on the device.
    server.SetAnswer([](const httplib::Request&, httplib::Response& res, int) {
        Json(res, 400, R"({"status":"error","errors":["Already signed out"]})");
    });
    Build(false);
    Quillora::LoginResponse::RootObject login;
    login.payload.token = "tok-42";
    login.session.emplace();
    login.session->avatar.emplace();
    login.session->avatar->id = 5;
    ASSERT_TRUE(root->gameData->SetLoggedState(login));

    // The user is signed out locally before the answer arrives, yet the request below still
    // carries tok-42. The token must therefore be picked up before the state is cleared.
    root->gameData->ResetPersistentUser(true);
    EXPECT_FALSE(root->gameData->IsUserLoggedIn());
    EXPECT_TRUE(loading->IsLoading());
    ASSERT_TRUE(PumpUntil([&] { return popup->PopupState(); }));
    auto seen = server.Requests();
    // A single request shows that the 400 answer is not tried again.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "DELETE");
    EXPECT_EQ(seen[0].path, "/en-US/game/quillora/auth/basic");
    EXPECT_EQ(seen[0].Header("Authorization"), "Bearer tok-42");
    EXPECT_EQ(Message(), "Already signed out");
}

}  // namespace
}  // namespace QuilloraTest
