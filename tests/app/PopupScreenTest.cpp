/*
 * Drives the message box and the network error box inside a fully built app shell, by direct
 * calls, by keys fed to Frame and by button presses. A typical test puts up a request, answers it,
 * and compares what the callbacks recorded with the state the box reports. The fixture builds the
 * interface and looks up both boxes before each test, so the tests work on the real singletons.
 * Some tests enter through GameManager instead, whose retry and error helpers end up in these same
 * boxes.
 */
#include "app/PopupScreen.h"

#include "AppTestSupport.h"
#include "app/LocalizeFallback.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AppShell.h"

namespace QuilloraTest {
namespace {

using Quillora::UI::NetErrorPopupScreen;
using Quillora::UI::PopupScreen;

// Counts calls through a borrowed pointer, so the total lives in the test and can be read without
// asking the component. The pointer must be set before a callback can arrive, because
// PopupCallback dereferences it.
class CallbackTarget : public Platform::ComponentT<CallbackTarget>, public Quillora::UI::PopupCallbackReceiver {
public:
    int* calls = nullptr;
    void PopupCallback() override { ++*calls; }
};

// The real interface: popups built from their layouts under the canvas.
class PopupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Build takes the inherited scene, so the base set-up has to come first. One frame then
        // runs before the singletons are read. A failed ASSERT here makes gtest skip the test
        // body, so the tests can use both pointers without checking them.
        auto built = Quillora::AppShell::Build(*scene, Quillora::AppShellOptions{});
        ASSERT_TRUE(built.ok) << built.error;
        Frame();
        popup = PopupScreen::Instance.Get();
        netError = NetErrorPopupScreen::Instance.Get();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(netError, nullptr);
    }
    std::string Title() { return popup->parts().title->text; }
    // A missing button counts as hidden instead of being dereferenced.
    bool Shown(Platform::Button* b) { return b && b->gameObject()->activeSelf(); }

    PopupScreen* popup = nullptr;
    NetErrorPopupScreen* netError = nullptr;
};

TEST_F(PopupTest, RequestsAreShownOneAfterAnotherAndEachAnswerGoesToItsOwnBox) {
    std::vector<std::pair<std::string, int>> answers;
    // The callbacks hold answers by reference, so it must outlive every queued request. The name
    // is kept as a bare pointer, which works because the callers pass string literals.
    auto record = [&](const char* who) {
        return std::function<void(int)>([&answers, who](int a) { answers.push_back({who, a}); });
    };
    popup->DisplayPopupShow("first", "m1", record("first"), true, true);
    popup->DisplayPopupShow("second", "m2", record("second"), false, true);
    popup->DisplayPopupShow("third", "m3", record("third"), false, false);
    EXPECT_TRUE(popup->PopupState());
    EXPECT_EQ(Title(), "first");
    // Three requests were made, but the first went straight to the box, so only the two waiting
    // ones are in the array.
    EXPECT_EQ(popup->popupDataArray.size(), 2u);

    popup->OkayClickEvent();
    EXPECT_EQ(Title(), "second");
    popup->NoClickEvent();
    EXPECT_EQ(Title(), "third");
    // The back key answers like No: the third request receives 0 and, with nothing left waiting,
    // the box closes.
    Frame(1.0 / 60, /*backKey=*/true);
    EXPECT_FALSE(popup->PopupState());
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int>>{{"first", 1}, {"second", 0}, {"third", 0}}));
}

TEST_F(PopupTest, EnterConfirmsEscapeCancelsAndTheNetworkBoxAnswersFirst) {
    using Platform::KeyCode;
    std::vector<int> answers;
    auto record = std::function<void(int)>([&answers](int a) { answers.push_back(a); });
    popup->DisplayPopupShow("yes or no", "m", record, false, false);
    popup->DisplayPopupShow("again", "m", record, false, false);
    // Both requests would accept this key. If the press stayed visible after the first box was
    // answered, answers would hold two entries here.
    Frame(1.0 / 60, false, KeyCode::Return);
    EXPECT_EQ(answers, std::vector<int>{PopupScreen::DIALOG_OK});
    EXPECT_EQ(Title(), "again");  // one key, one box
    Frame(1.0 / 60, false, KeyCode::Escape);
    EXPECT_EQ(answers, (std::vector<int>{PopupScreen::DIALOG_OK, PopupScreen::DIALOG_NO}));
    EXPECT_FALSE(popup->PopupState());

    // With the network box up as well, Enter retries there and leaves the message box open.
    int retries = 0;
    popup->DisplayPopupShow("under", "m", record, false, false);
    netError->OpenPopup();
    netError->AddRetry([&] { ++retries; });
    // Both boxes are open and both react to Return, so this settles which one comes first. The
    // message box must get no answer, which is why answers still has two entries below.
    Frame(1.0 / 60, false, KeyCode::Return);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(netError->PopupState());
    EXPECT_TRUE(popup->PopupState());
    EXPECT_EQ(answers.size(), 2u);
    Frame();
    EXPECT_TRUE(popup->PopupState());  // a used key is not seen again
}

// The flags say what to hide. Hiding Yes brings up the OK button in its place, so {false, true}
// shows No and OK, while {false, false} shows No and Yes. Index 0 of btnYesOkay is the Yes button
// and index 1 the OK button.
TEST_F(PopupTest, ButtonConfigurations) {
    struct Case {
        bool noHide, yesHide;
        bool no, yes, ok;
    };
    const Case cases[] = {
        {true, true, false, false, true}, {false, true, true, false, true}, {false, false, true, true, false}};
    for (const Case& c : cases) {
        // A null callback is accepted; the answer then goes nowhere.
        popup->DisplayPopupShow("t", "m", nullptr, c.noHide, c.yesHide);
        EXPECT_EQ(Shown(popup->btnNo.Get()), c.no);
        EXPECT_EQ(Shown(popup->btnYesOkay[0].Get()), c.yes);
        EXPECT_EQ(Shown(popup->btnYesOkay[1].Get()), c.ok);
        // Closes the box so that the next case is displayed at once instead of waiting in the
        // queue.
        popup->OkayClickEvent();
    }
}

TEST_F(PopupTest, TappingTheButtonsAnswersAndTheBoxGrowsIn) {
    int answer = -1;
    popup->DisplayPopupShow("t", "m", std::function<void(int)>([&](int a) { answer = a; }), false, false);
    auto* panel = popup->parts().panel.Get();
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 0.f);
    // The scale starts at 0 and reaches one half after 0.075 s, which fits a linear growth over
    // 0.15 s. The tolerance of 0.06 allows for about 9 ms of that time, since frames need not land
    // on the exact moment.
    Advance(0.075);
    EXPECT_NEAR(panel->transform.localScale.x, 0.5f, 0.06f);  // linear
    Advance(0.1);
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 1.f);
    popup->btnYesOkay[0]->Press();
    EXPECT_EQ(answer, PopupScreen::DIALOG_OK);
}

TEST_F(PopupTest, ConfirmingCallsTheTargetsPopupCallbackATenthOfASecondLater) {
    int calls = 0;
    auto* target = scene->CreateRoot("Target")->AddComponent<CallbackTarget>();
    target->calls = &calls;
    // This form takes a component instead of a function. The box closes as soon as it is
    // confirmed, but the call to the target comes later, so the two are checked separately.
    popup->DisplayPopupShow("t", "m", target, true, true);
    popup->OkayClickEvent();
    EXPECT_FALSE(popup->PopupState());
    // 0.08 s is still short of the tenth of a second; the next step brings the total to 0.12 s,
    // just past it.
    Advance(0.08);
    EXPECT_EQ(calls, 0);
    Advance(0.04);
    EXPECT_EQ(calls, 1);

    // No answers "no": the target is not called.
    popup->DisplayPopupShow("t", "m", target, false, true);
    popup->NoClickEvent();
    Advance(0.3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, NetworkErrorRetriesRunOnceInOrderAndQuitEndsTheGame) {
    std::vector<std::string> ran;
    netError->OpenPopup();
    netError->AddRetry([&] { ran.push_back("plain"); });
    netError->OpenPopup();  // already open: stays as it is
    // The values after the function are stored with it and handed back when the retry runs, so 4
    // and true come out as "two:4t".
    netError->AddRetry(std::function<void(int, bool)>(
                           [&](int x, bool y) { ran.push_back("two:" + std::to_string(x) + (y ? "t" : "f")); }),
                       4, true);
    netError->AddRetry(std::function<void(int, bool, int)>([&](int x, bool y, int c) {
                           ran.push_back("three:" + std::to_string(x) + (y ? "t" : "f") + std::to_string(c));
                       }),
                       1, false, 9);
    EXPECT_TRUE(netError->PopupState());
    EXPECT_EQ(netError->parts().title->text, Quillora::Localize("ALERT_ERRORS_TITLE"));

    // OK runs the stored retries in the order they were added and empties the list, so a later OK
    // cannot repeat them.
    netError->OkayClickEvent();
    EXPECT_EQ(ran, (std::vector<std::string>{"plain", "two:4t", "three:1f9"}));
    EXPECT_TRUE(netError->retryItems.empty());
    EXPECT_FALSE(netError->PopupState());
    EXPECT_FALSE(Platform::Application::quitRequested());

    netError->OpenPopup();
    // On this box the back key asks the application to quit, unlike on the message box, where it
    // only answers No.
    Frame(1.0 / 60, /*backKey=*/true);
    EXPECT_TRUE(Platform::Application::quitRequested());
}

TEST_F(PopupTest, ErrorRetryResendsSilentlyThenAsksAndAFailedRetryAsksAgain) {
    auto* root = Quillora::GameManager::Instance.Get();
    int sends = 0;
    int counter = 3;
    bool failed = false;
    // A request that always fails; its failure arrives after the send, as the transport's does.
    std::function<void()> resend = [&] {
        // Only notes the failure. Calling Response_ErrorRetry from here would nest the calls,
        // whereas deliverFailures reports each failure after the send has returned.
        ++sends;
        failed = true;
    };
    auto deliverFailures = [&] {
        while (failed) {
            failed = false;
            counter = root->Response_ErrorRetry(counter, resend);
        }
    };
    // Starting from 3, the failures give sends 1, 2 and 3 while the counter falls to 2, 1 and 0.
    // The fourth failure arrives with the counter at 0, so nothing is sent and the box opens with
    // one retry.
    failed = true;  // the first attempt failed
    deliverFailures();
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(netError->PopupState());
    EXPECT_EQ(netError->retryItems.size(), 1u);

    netError->OkayClickEvent();  // one more send, which fails again: straight back to the box
    EXPECT_EQ(sends, 4);
    // The counter is still 0, so this failure uses no silent sends. The box opens again with a
    // single entry, because the earlier retry left the list when it ran.
    deliverFailures();
    EXPECT_EQ(sends, 4);
    EXPECT_TRUE(netError->PopupState());
    EXPECT_EQ(netError->retryItems.size(), 1u);
}

TEST_F(PopupTest, PopupFormOfErrorRetryCallsBackWithItsArguments) {
    auto* root = Quillora::GameManager::Instance.Get();
    std::string got;
    // This overload sends nothing silently. It asks in the message box first and calls the
    // function with the stored arguments only on OK.
    root->Response_ErrorRetry(std::function<void(int, bool, int)>([&](int x, bool y, int c) {
                                  got = std::to_string(x) + (y ? "t" : "f") + std::to_string(c);
                              }),
                              2, true, 8);
    ASSERT_TRUE(popup->PopupState());
    EXPECT_TRUE(Shown(popup->btnNo.Get()));
    popup->OkayClickEvent();
    EXPECT_EQ(got, "2t8");

    root->Response_ErrorRetry(std::function<void(int, bool)>([&](int, bool) { got = "called"; }), 1, false);
    // No drops the call, so got keeps its earlier text, and asks the application to quit.
    popup->NoClickEvent();
    EXPECT_EQ(got, "2t8");
    EXPECT_TRUE(Platform::Application::quitRequested());
}

TEST_F(PopupTest, ShowErrorsJoinsTheErrorsAndNamesTheEndpointOnlyInDevelopmentMode) {
    auto* root = Quillora::GameManager::Instance.Get();
    Quillora::Api::BaseRootObject response;
    response.errors = {"Not enough energy", "Try later"};
    EXPECT_TRUE(root->Response_HasErrors(response));
    root->Response_ShowErrors("getAPI_ChapterStart", response, false);
    EXPECT_EQ(popup->parts().message->text, "Not enough energy\nTry later");
    EXPECT_FALSE(Shown(popup->btnNo.Get()));
    // Closes the first message; otherwise the second would wait behind it and the text read below
    // would be the old one.
    popup->OkayClickEvent();

    // The endpoint name is passed in both calls, so the override alone accounts for the extra
    // first line.
    Quillora::Config::SetOverride("devMode", "true");
    root->Response_ShowErrors("getAPI_ChapterStart", response, false);
    EXPECT_EQ(popup->parts().message->text, "getAPI_ChapterStart\nNot enough energy\nTry later");
}

}  // namespace
}  // namespace QuilloraTest
