/*
 * Gives the account tests a running game with the account screens in it and a server whose replies
 * they script. Open launches the game and keeps the built screens; the test then pushes one, types
 * into its fields by canvas path and reads popups, texts and recorded requests back. Requests pass
 * through Answer, which looks in the answers and drops maps before falling back to the start-up
 * replies. A reply must therefore be in answers before the action that asks for it, and screens
 * holds nothing useful until Open has run.
 */
#pragma once

#include <map>
#include <string>

#include "account/AccountScreens.h"
#include "account/AlreadyHaveQuilloraAccount.h"
#include "account/FBManager.h"
#include "account/LoginScreen.h"
#include "account/MyAccountScreen.h"
#include "account/RecoverPasswordScreen.h"
#include "account/SignupQuilloraAccount.h"
#include "home/StartupFixture.h"
#include "platform/sdk/GamesServicesSdk.h"
#include "platform/sdk/SdkDialogPanel.h"
#include "platform/sdk/SocialLoginSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "platform/ui/InputField.h"

namespace QuilloraTest {

// The real interface with the account screens added as the shell adds them, against a
// scripted server whose account answers each test sets by path.
class AccountTest : public StartupTest {
protected:
    // The SDK objects are reached through Instance() and outlive a test, so a sign-in or setting
    // left by one test would show up in the next without these resets.
    void SetUp() override {
        StartupTest::SetUp();
        Platform::SocialLoginSdk::Instance().Reset();
        Platform::GamesServicesSdk::Instance().Reset();
        Platform::SocialNetworkSdk::Instance().Reset();
    }
    void TearDown() override {
        // A dialog still open is declined first, so that Settle can let its outcome play out while
        // the game still exists. The services pointer is static and would otherwise keep this
        // test's object alive into the next one.
        if (auto* p = Platform::SdkDialogPanel::Current()) p->Answer(false);
        Settle();
        Quillora::Account::MyAccountScreen::services.reset();
        StartupTest::TearDown();
    }
    ScriptedGameServer::Reply Answer(const ScriptedGameServer::Request& r) override {
        // Matching is by the end of the path, so "/auth/basic" does not catch
        // "/auth/basic/password". If two keys fit one path, the first in the map's sorted order
        // wins.
        for (auto& [suffix, body] : answers)
            if (r.path.ends_with(suffix)) {
                ScriptedGameServer::Reply reply;
                reply.body = body;
                // With a count of 1 the first matching request is marked as dropped and the count
                // falls to 0; the next one gets the same body normally.
                if (auto it = drops.find(suffix); it != drops.end() && it->second > 0) {
                    --it->second;
                    reply.drop = true;
                }
                return reply;
            }
        return StartupTest::Answer(r);
    }
    // Start-up to the title screen (or home with a stored sign-in), with the account screens the shell builds.
    void Open(bool signedIn = false, std::shared_ptr<Quillora::Account::AccountServices> services = nullptr) {
        // The sign-in has to be stored before Launch, because start-up decides from it whether to
        // end on the title or the home screen.
        if (signedIn) StoreSignIn(11);
        accountServices = std::move(services);
        Launch();
        screens = shell.accounts;
        ASSERT_TRUE(screens.error.empty()) << screens.error;
        ASSERT_TRUE(WaitForTop(signedIn ? "HomeScreen" : "TitleScreen"));
        Settle();
    }
    void Push(Quillora::CustomScreen* screen) {
        Quillora::BackStackManager::Instance().PushScene(screen, true);
        Run(0.5);
    }
    void Type(const std::string& path, const std::string& text) {
        auto* go = canvas->Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<Platform::InputField>()->SetText(text);
    }
    std::string Input(const std::string& path) {
        auto* go = canvas->Find(path);
        // The marker keeps a wrong path apart from a field that is really empty.
        return go ? go->GetComponent<Platform::InputField>()->text() : "<missing>";
    }
    bool PopupShown() { return Quillora::UI::PopupScreen::Instance->PopupState(); }
    std::string PopupTitle() { return Quillora::AppShell::StateJson()["popup"].value("title", ""); }
    std::string PopupMessage() { return Quillora::AppShell::StateJson()["popup"].value("message", ""); }
    void AnswerPopup(bool yes) {
        if (yes) Quillora::UI::PopupScreen::Instance->OkayClickEvent();
        else Quillora::UI::PopupScreen::Instance->NoClickEvent();
        Run(0.3);
    }
    std::vector<ScriptedGameServer::Request> Calls(const std::string& suffix) {
        std::vector<ScriptedGameServer::Request> out;
        for (auto& r : server.Requests())
            if (r.path.ends_with(suffix)) out.push_back(r);
        return out;
    }
    // Builds a successful sign-in reply whose first session number, 5, is what tests later expect
    // in EnergyDaily. The extra text lands after the payload object, so it must bring its own
    // leading comma. Nothing is escaped: a quote in the token would break the JSON.
    static std::string Login(const std::string& token, bool guest, int userId = 9, const std::string& extra = "") {
        return R"({"status":"success","errors":[],)" + Session(5, 4, 30, 2) + R"(,"payload":{"token":")" + token +
               R"(","user":{"id":)" + std::to_string(userId) + R"(,"guest":)" + (guest ? "true" : "false") +
               R"(,"username":"Kim","email":"kim@example.org"},"code":""})" + extra + "}";
    }
    // The code sits in the payload, apart from the readable text, so a screen can react to it;
    // empty means a plain error.
    static std::string Error(const std::string& text, const std::string& code = "") {
        return R"({"status":"error","errors":[")" + text + R"("],"payload":{"code":")" + code + R"("}})";
    }

    std::map<std::string, std::string> answers;
    // Answers of these paths that are lost on the way, counted down (the server did act).
    std::map<std::string, int> drops;
    Quillora::Account::AccountScreens screens;
};

// Where the forms' fields live, below the screen's name.
inline const std::string LOGIN = "LoginScreen/Scroll/Viewport/Content/";
inline const std::string ATTACH = "AlreadyHaveQuilloraAccount/Scroll/Viewport/Content/";
inline const std::string SIGNUP = "SignupQuilloraAccount/Scroll/Viewport/Content/";
inline const std::string RECOVER = "RecoverPasswordScreen/Scroll/Viewport/Content/";

}  // namespace QuilloraTest
