/*
 * Builds the interface in an empty scene and checks its layout, the single GameManager root, the
 * queue for work from other threads, the panels and the end of a session. Build only assembles the
 * objects; the root starts on the next Frame and pushes its first screen then, so a test that
 * depends on the screen stack runs a frame first. StateJson reports the state as a whole, while
 * the panels are reached through their static instances.
 */
#include "shell/AppShell.h"

#include <thread>

#include "AppTestSupport.h"
#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/InfoPanel.h"
#include "app/LoadingPanel.h"
#include "app/PopupScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace QuilloraTest {
namespace {

class AppShellTest : public AppTest {};

TEST_F(AppShellTest, BuildsTheInterfaceAndOpensThePlaceholderScreen) {
    auto built = Quillora::AppShell::Build(*scene, {});
    ASSERT_TRUE(built.ok) << built.error;
    auto* canvas = built.canvas;
    std::vector<std::string> order;
    for (auto& c : canvas->children()) order.push_back(c->name());
    // The comparison covers the order as well as the names, so a new child of the canvas or a
    // moved one has to be entered here.
    EXPECT_EQ(order, (std::vector<std::string>{"PlaceholderScreen", "UIBlockerForScreenTransitions", "LoadingPanel",
                                               "InterstitialLoadingPanel", "PopupScreen", "NetErrorPopupScreen",
                                               "InfoPanel"}));
    // Starts at 1 because the placeholder is the one child allowed to be active; it is checked
    // after the first frame.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_FALSE(canvas->GetChild(i)->activeSelf()) << order[i];

    Frame();  // the root starts and pushes its first screen
    auto state = Quillora::AppShell::StateJson();
    EXPECT_EQ(state["topScreen"], "PlaceholderScreen");
    EXPECT_EQ(state["stack"], nlohmann::json::array({"PlaceholderScreen"}));
    EXPECT_EQ(state["energy"]["daily"], 0);
    EXPECT_FALSE(state["uiBlocked"].get<bool>());
    EXPECT_TRUE(canvas->Find("PlaceholderScreen")->activeSelf());

    // The demo button opens a message box, and the Back key answers it.
    canvas->Find("PlaceholderScreen/BtnDemo")->GetComponent<Platform::Button>()->Press();
    // No frame runs between the press and this check, so the box must open within the press
    // itself.
    EXPECT_TRUE(Quillora::AppShell::StateJson()["popup"]["shown"].get<bool>());
    Frame(1.0 / 60, /*backKey=*/true);
    EXPECT_FALSE(Quillora::AppShell::StateJson()["popup"]["shown"].get<bool>());
}

TEST_F(AppShellTest, ASecondRootDestroysItself) {
    auto* first = MakeRoot();
    auto* second = scene->CreateRoot("Second")->AddComponent<Quillora::GameManager>();
    (void)second;
    // The second root is gone after one frame, and the static Instance must still point to the
    // first.
    Frame();
    EXPECT_EQ(Quillora::GameManager::Instance.Get(), first);
    EXPECT_EQ(scene->Find("/Second"), nullptr);
}

TEST_F(AppShellTest, WorkFromOtherThreadsRunsOnTheRootsFrameInOrder) {
    MakeRoot();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            Quillora::GameManager::ExecuteOnMainThread().Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first means that the posts are complete and the vector is not shared between running
    // threads. It being empty then shows that Post queues the work and does not run it on the
    // caller's thread.
    worker.join();
    EXPECT_TRUE(ran.empty());
    // A single frame has to run the 100 queued items, in the order they were posted.
    Frame();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(AppShellTest, LoadingAndDeveloperPanels) {
    auto built = Quillora::AppShell::Build(*scene, {});
    ASSERT_TRUE(built.ok) << built.error;
    auto* loading = Quillora::UI::LoadingPanel::instance.Get();
    ASSERT_NE(loading, nullptr);
    loading->EnableDisableObject(true, true);
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(loading->uiBlocker->activeSelf());
    // The first argument shows the panel and the second the blocker, so the panel stays up while
    // input is let through. The splash background has its own switch.
    loading->EnableDisableObject(true, false);
    EXPECT_FALSE(loading->uiBlocker->activeSelf());
    EXPECT_FALSE(loading->imgSplashBackground->activeSelf());
    loading->EnableSplashBackground(true);
    EXPECT_TRUE(loading->imgSplashBackground->activeSelf());
    loading->EnableDisableObject(false, false);
    EXPECT_FALSE(loading->gameObject()->activeSelf());

    auto* info = Quillora::UI::InfoPanel::instance.Get();
    ASSERT_NE(info, nullptr);
    info->ShowErrorMessage("hidden outside development");
    EXPECT_FALSE(info->gameObject()->activeSelf());
    // Outside development the message is dropped, not stored for later; otherwise it would turn up
    // in the text compared below.
    EXPECT_TRUE(info->text.empty());
    Quillora::Config::SetOverride("devMode", "true");
    info->ShowErrorMessage("Session is expired!!!");
    info->ShowExceptionMessage(nullptr);
    EXPECT_TRUE(info->gameObject()->activeSelf());
    // Messages are appended, each closed by a line break; a null exception is written as " NULL "
    // and does not crash the panel.
    EXPECT_EQ(info->text, "Session is expired!!!\n NULL \n");
}

TEST_F(AppShellTest, EndedSessionSignsOutAndReplacesEveryScreenWithTheTitle) {
    auto built = Quillora::AppShell::Build(*scene, {});
    ASSERT_TRUE(built.ok) << built.error;
    Frame();
    // A bare screen is enough as a title, since the root needs just a target to put on the stack.
    auto* title = built.canvas->AddChild("Title")->AddComponent<Quillora::CustomScreen>();
    auto* root = Quillora::GameManager::Instance.Get();
    root->titleScreen = title;
    // A token makes the player count as signed in, so the sign-out below has something to undo.
    root->gameData->AuthToken = "t";
    Quillora::Api::BaseRootObject ok;
    // An answer without a session part says nothing about the sign-in and must not end it.
    EXPECT_FALSE(root->Response_IsLoggedOut(ok));
    Quillora::Api::BaseRootObject over;
    // The session is optional and has to be created before its flag can be set.
    over.session.emplace();
    over.session->expired = true;
    EXPECT_TRUE(root->Response_IsLoggedOut(over));
    EXPECT_FALSE(root->gameData->IsUserLoggedIn());
    // The placeholder pushed by the first frame must be gone too, so the whole stack is compared
    // and not just its top.
    EXPECT_EQ(Quillora::BackStackManager::Instance().StackNames(), (std::vector<std::string>{"Title"}));
}

}  // namespace
}  // namespace QuilloraTest
