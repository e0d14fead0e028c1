/*
 * Walks the account screens in a fixed order and saves a PNG of each state, with no expected image
 * to compare against. RenderAll builds a fresh engine and shell for one frame size, then drives
 * the real screens through small helpers that type, press, dismiss popups and take the shot. The
 * steps depend on each other: each popup or dialog is closed before the next screen is shown, or
 * it would cover the following picture. The single test repeats the walk for three sizes and runs
 * only on request.
 */
#include <cstdlib>
#include <filesystem>

#include "account/AccountScreens.h"
#include "account/AlreadyHaveQuilloraAccount.h"
#include "account/FBManager.h"
#include "account/LoginScreen.h"
#include "account/MyAccountScreen.h"
#include "account/RecoverPasswordScreen.h"
#include "account/SignupQuilloraAccount.h"
#include "app/ActionEvents.h"
#include "app/AppTestSupport.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "app/LocalizationManager.h"
#include "app/PopupScreen.h"
#include "app/ScreenCanvas.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/sdk/SdkDialogPanel.h"
#include "platform/sdk/SocialLoginSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "shell/AppShell.h"

// Every account screen and its error states rendered headless in three screen shapes, written
// to <build>/screens/ so they can be looked at.
namespace QuilloraTest {
namespace {

class AccountScreenShots : public AppTest {
protected:
    // Runs once per size in the same process, so the scheduler, tweens and clock are reset before
    // a new engine is made; timers left from the previous size would otherwise carry on into this
    // one.
    void RenderAll(int width, int height, const std::string& shape) {
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        Platform::Time::Reset();
        Platform::Engine engine{
            Platform::EngineOptions{.headless = true, .virtualTime = true, .width = width, .height = height}};
        // The scene is used only after Init has succeeded, and it is made current before the shell
        // builds objects in it.
        auto init = engine.Init();
        ASSERT_TRUE(init.ok()) << init.error();
        engine.scene().MakeCurrent();
        Quillora::AppShellOptions options;
        options.configJSON = "{}";
        options.pushPlaceholder = false;
        auto shell = Quillora::AppShell::Build(engine.scene(), options);
        ASSERT_TRUE(shell.canvas);
        // The builder hands over each screen object, and the lambda moves its ownership into the
        // shell's canvas. The null argument stands for the optional account services, which these
        // pictures do without.
        auto screens = Quillora::Account::AccountScreens::Build(
            [&](std::unique_ptr<Platform::GameObject> go) {
                return Quillora::ScreenCanvas::AddScreen(shell.canvas, std::move(go));
            },
            nullptr);
        ASSERT_TRUE(screens.error.empty()) << screens.error;
        // Texts and game data are loaded by hand here before the first screen is pushed, so the
        // labels have a dictionary to draw from.
        Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        Quillora::ActionEvents::LoadGameData();
        engine.AdvanceSeconds(0.2);
        const auto dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        // Advances 0.6 seconds before saving, so that a screen change or popup just started has
        // time to finish. The name "login" at the first size gives account-login-720x1280.png. A
        // failed assertion leaves only this lambda, and the walk goes on with the next picture.
        auto shot = [&](const std::string& name) {
            engine.AdvanceSeconds(0.6);
            const auto file = dir / ("account-" + name + "-" + shape + ".png");
            auto saved = engine.Screenshot(file.string());
            ASSERT_TRUE(saved.ok()) << saved.error();
        };
        auto press = [&](const std::string& path) {
            auto* go = shell.canvas->Find(path);
            ASSERT_TRUE(go) << path;
            go->GetComponent<Platform::Button>()->Press();
        };
        auto type = [&](const std::string& path, const std::string& text) {
            shell.canvas->Find(path)->GetComponent<Platform::InputField>()->SetText(text);
        };
        auto& stack = Quillora::BackStackManager::Instance();
        // Closes the popup and lets it disappear, so it is not in the next picture.
        auto popupOk = [&] {
            Quillora::UI::PopupScreen::Instance->OkayClickEvent();
            engine.AdvanceSeconds(0.3);
        };

        stack.PushScene(screens.login, true);
        shot("login");
        type("LoginScreen/Scroll/Viewport/Content/InputEmail", "kim@example.org");
        // Three characters are one short of what the form accepts, so the error comes from the
        // form itself and no server is needed.
        type("LoginScreen/Scroll/Viewport/Content/InputPassword", "abc");
        press("LoginScreen/Scroll/Viewport/Content/BtnSignIn");
        shot("login-password-too-short");
        popupOk();
        type("LoginScreen/Scroll/Viewport/Content/InputEmail", "");
        press("LoginScreen/Scroll/Viewport/Content/BtnSignIn");
        shot("login-empty");
        popupOk();

        auto& fb = Quillora::Social::FBManager::Instance();
        fb.Init();
        // The social SDK starts on its own worker, which advancing the engine does not wait for.
        // Waiting for it to go idle and then advancing a little lets the result arrive before the
        // login is asked for.
        Platform::SocialLoginSdk::Instance().Worker().WaitIdle();
        engine.AdvanceSeconds(0.1);
        fb.LoginWithReadPerm();
        shot("social-consent");
        // Declining takes the consent panel away without signing anyone in.
        if (auto* p = Platform::SdkDialogPanel::Current()) p->Answer(false);

        stack.ReplaceScene(screens.recoverPassword, 1);
        shot("recover-password");
        press("RecoverPasswordScreen/Scroll/Viewport/Content/BtnRecover");
        shot("recover-password-empty");
        popupOk();

        stack.ReplaceScene(screens.signup, 1);
        shot("signup");
        stack.ReplaceScene(screens.alreadyHaveAccount, 1);
        shot("already-have-account");
        stack.ReplaceScene(screens.myAccount, 1);
        shot("my-account");
        auto* list = shell.canvas->Find("MyAccountScreen/Scroll/Viewport/Content");
        ASSERT_TRUE(list);
        // Moves the list content directly instead of imitating a drag, which brings the lower
        // rows, the delete group among them, into the picture.
        list->transform.anchoredPosition.y = 700;
        shot("my-account-scrolled");
        // The delete button asks nothing while no choice is made, so a toggle has to be on before
        // the confirmation can appear.
        shell.canvas->Find("MyAccountScreen/Scroll/Viewport/Content/DeleteGroup/DeleteThisGame")
            ->GetComponent<Platform::Toggle>()
            ->SetIsOn(true);
        press("MyAccountScreen/Scroll/Viewport/Content/DeleteGroup/BtnDelete");
        shot("delete-confirmation");
        // Answering No leaves the game undeleted and clears the popup before the share sheet
        // opens.
        Quillora::UI::PopupScreen::Instance->NoClickEvent();
        fb.ShareScreenshot("Hey, check this out!", "http://127.0.0.1/shared/0123456789abcdef0123456789abcdef.jpg");
        shot("share-sheet");
        if (auto* p = Platform::SdkDialogPanel::Current()) p->Answer(false);
        engine.AdvanceSeconds(0.1);
    }
};

// Software rendering is slow: QUILLORA_SCREENSHOTS=1 quillora_account_tests --gtest_filter='AccountScreenShots*'
TEST_F(AccountScreenShots, EveryScreenAndErrorStateInThreeShapes) {
    // Only the presence of the variable counts, so setting it to 0 also turns the pictures on.
    if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
    // A 9:16 portrait, the same frame turned to landscape, and a taller 9:20 portrait. A failed
    // assertion inside one call ends that call only, so the other sizes are still written.
    RenderAll(720, 1280, "720x1280");
    RenderAll(1280, 720, "1280x720");
    RenderAll(1080, 2400, "1080x2400");
}

}  // namespace
}  // namespace QuilloraTest
