/*
 * Signs the player in by e-mail and password or through Facebook, and leads on to password
 * recovery. Awake finds the parts, binds the buttons and leaves the screen hidden; a tap then
 * starts a request whose answer arrives later in a callback. Both routes end alike: the answer is
 * parsed, SetLoggedState decides whether it counts as a login, and the home screen takes the top
 * of the stack. Callbacks hold a Platform::Handle and test it, because the screen may be gone by
 * the time they run.
 */
#include "account/LoginScreen.h"

#include "account/AccountCalls.h"
#include "account/AccountResponses.h"
#include "account/AccountScreenParts.h"
#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace Quillora::Account {

void LoginScreen::Awake() {
    // The first screen to wake keeps the static handle. OnDestroy clears it only if it still
    // points to the screen being destroyed, so a second copy cannot wipe it.
    if (!instance) instance = this;
    auto* root = gameObject();
    inputEmailAddress = FindInput(root, "InputEmail");
    inputPassword = FindInput(root, "InputPassword");
    txtFacebook = UI::FindPart<Platform::Text>(root, Row("BtnFacebook/Label"));
    fbBtn = root->Find(Row("BtnFacebook"));
    orTxt = root->Find(Row("OrText"));
    bg = root;
    closeButton = root->Find("BtnClose");
    Platform::Handle<LoginScreen> self(this);
    UI::BindClick(root, Row("BtnSignIn"), [self] {
        if (self) self->SignInWithQuilloraAccountClickEvent();
    });
    UI::BindClick(root, Row("BtnFacebook"), [self] {
        if (self) self->LoginWithFacebookClickEvent();
    });
    UI::BindClick(root, Row("BtnRecover"), [self] {
        if (self) self->RecoverAPasswordClickEvent();
    });
    UI::BindClick(root, "BtnClose", [self] {
        if (self) self->CloseClickEvent();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    gameObject()->SetActive(false);
}

void LoginScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    UnsubscribeProfile();
    if (instance == this) instance.Reset();
}

void LoginScreen::OnLoadGameData() {
    if (txtFacebook) txtFacebook->text = "Login with Facebook";
}

// Back acts as the close button only while this screen is on top of the stack and no popup is
// open; a missing popup screen counts as no popup.
void LoginScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    auto* popup = UI::PopupScreen::Instance.Get();
    if (BackStackManager::Instance().PeekScene() == this && !(popup && popup->PopupState())) CloseClickEvent();
}

void LoginScreen::SignInWithQuilloraAccountClickEvent() {
    ButtonSound::Play();
    const std::string email = InputText(inputEmailAddress);
    const std::string password = InputText(inputPassword);
    // FormCheck answers with a localization key. An empty key lets the form through; otherwise the
    // tap ends here with no request.
    if (auto key = AccountCalls::FormCheck(email, password); !key.empty())
        return AccountCalls::ShowError(Localize(key));
    AccountCalls::ShowLoading(true, true);
    QuilloraLoginInputParams body{AccountCalls::AdId(), AccountCalls::GameCenterId(), email, password};
    Platform::Handle<LoginScreen> self(this);
    // Sign-up calls the same getter but sends POST with auth headers; login is PUT with none.
    AccountCalls::Send(Api::RestApi::getAPI_quilloraUserLogin(false), "PUT", body.ToJson(), {},
                       [self](const std::string& text) {
                           if (self) self->HandleLogin(text);
                       });
}

void LoginScreen::HandleLogin(const std::string& text) {
    AccountCalls::ShowLoading(true, false, true);
    LoginResponse::RootObject root;
    Api::ClientServerManager::ParseResponse(text, root);
    auto* gm = GameManager::Instance.Get();
    // A missing game manager and a refused answer both fall through to the failure path below. On
    // success the fields are cleared so that the password does not stay in the form.
    if (gm && gm->gameData->SetLoggedState(root)) {
        if (gm->homeScreen) BackStackManager::Instance().ReplaceScene(gm->homeScreen.Get(), 1);
        ClearInput(inputEmailAddress);
        ClearInput(inputPassword);
        return;
    }
    if (!root.errors.empty()) AccountCalls::ShowError(root.errors.front());
    AccountCalls::ShowLoading(false, false);
}

void LoginScreen::LoginWithFacebookClickEvent() {
    ButtonSound::Play();
    auto& fb = Social::FBManager::Instance();
    // Drops handlers left from an earlier tap; otherwise two taps would leave two handlers and one
    // profile would be sent twice.
    UnsubscribeProfile();
    Platform::Handle<LoginScreen> self(this);
    // Both handlers are in place before LoginWithReadPerm, so an answer that comes at once is not
    // missed.
    profileLoaded_ = fb.OnFacebookProfileLoaded.Subscribe(
        [self](const std::string& token, const std::string& id, const std::string& email, const std::string& name) {
            if (self) self->HandleOnFacebookProfileLoaded(token, id, email, name);
        });
    profileError_ = fb.OnFacebookProfileError.Subscribe([self](int code) {
        if (!self) return;
        self->UnsubscribeProfile();
        Platform::LogInfo("HandleOnFacebookProfileError = " + std::to_string(code));
    });
    fb.LoginWithReadPerm();
}

void LoginScreen::UnsubscribeProfile() {
    // Tests the static handle first, so this also works during teardown when the manager is
    // already gone. An id of 0 means no subscription.
    if (auto* fb = Social::FBManager::instance.Get()) {
        fb->OnFacebookProfileLoaded.Unsubscribe(profileLoaded_);
        fb->OnFacebookProfileError.Unsubscribe(profileError_);
    }
    profileLoaded_ = profileError_ = 0;
}

void LoginScreen::HandleOnFacebookProfileLoaded(const std::string& token, const std::string& id,
                                                const std::string& email, const std::string& username) {
    UnsubscribeProfile();
    FBInputParams body{AccountCalls::AdId(), AccountCalls::GameCenterId(), id, email, username, token};
    Platform::Handle<LoginScreen> self(this);
    // The login is stored through GameManager even if this screen has been destroyed meanwhile;
    // the handle is needed just for hiding it. The form route differs: there the answer is dropped
    // once the screen is gone.
    AccountCalls::Send(Api::RestApi::getAPI_FbLoginUser(), "PUT", body.ToJson(), {}, [self](const std::string& text) {
        AccountCalls::ShowLoading(true, false, true);
        LoginResponse::RootObject root;
        Api::ClientServerManager::ParseResponse(text, root);
        auto* gm = GameManager::Instance.Get();
        if (gm && gm->gameData->SetLoggedState(root)) {
            if (gm->homeScreen) BackStackManager::Instance().ReplaceScene(gm->homeScreen.Get(), 1);
            if (self) self->gameObject()->SetActive(false);
            return;
        }
        AccountCalls::ShowLoading(false, false);
        if (gm && !root.errors.empty()) gm->Response_ShowErrors("getAPI_FbLoginUser", root, true);
    });
}

void LoginScreen::RecoverAPasswordClickEvent() {
    ButtonSound::Play();
    if (recoverPasswordScreen) BackStackManager::Instance().PushScene(recoverPasswordScreen.Get(), true);
}

void LoginScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
}

void LoginScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(inputEmailAddress);
    remap.Fix(inputPassword);
    remap.Fix(txtFacebook);
    remap.Fix(fbBtn);
    remap.Fix(orTxt);
    remap.Fix(bg);
    remap.Fix(closeButton);
}

}  // namespace Quillora::Account
