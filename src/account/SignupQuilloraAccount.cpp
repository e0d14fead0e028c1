/*
 * Creates an account from a form or from a Facebook profile, sending the auth headers with both
 * requests. The form route returns to the scene below, while the Facebook route replaces the whole
 * stack with the home screen. In both, SetLoggedState must accept the answer before ApplySession
 * is given it. The Facebook profile arrives by event, so a subscription is opened just before that
 * login starts and closed as soon as a profile comes in.
 */
#include "account/SignupQuilloraAccount.h"

#include "account/AccountCalls.h"
#include "account/AccountLogo.h"
#include "account/AccountResponses.h"
#include "account/AccountScreenParts.h"
#include "account/FBManager.h"
#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"

namespace Quillora::Account {

void SignupQuilloraAccount::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    inputEmailAddress = FindInput(root, "InputEmail");
    inputPassword = FindInput(root, "InputPassword");
    inputNameOfCharacter = FindInput(root, "InputCharacterName");
    imgLogo = UI::FindPart<Platform::Image>(root, Row("LogoRow/Logo"));
    fbBtn = root->Find(Row("BtnFacebook"));
    orTxt = root->Find(Row("OrText"));
    bg = root;
    Platform::Handle<SignupQuilloraAccount> self(this);
    UI::BindClick(root, Row("BtnSignUp"), [self] {
        if (self) self->SignUpWithQuilloraAccountClickEvent();
    });
    UI::BindClick(root, Row("BtnFacebook"), [self] {
        if (self) self->SignUpWithFacebookClickEvent();
    });
    UI::BindClick(root, "BtnBackArrow", [self] {
        if (self) self->CloseClickEvent();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) ShowLogo(self->imgLogo.Get());
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->gameObject()->SetActive(false);
    });
    gameObject()->SetActive(false);
}

void SignupQuilloraAccount::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    // Also drops a Facebook handler that is still waiting for a profile.
    Unsubscribe();
    if (instance == this) instance.Reset();
}

void SignupQuilloraAccount::SignUpWithQuilloraAccountClickEvent() {
    ButtonSound::Play();
    const std::string email = InputText(inputEmailAddress);
    const std::string password = InputText(inputPassword);
    // An empty key means that e-mail and password may be sent. The character name is not part of
    // this check.
    if (auto key = AccountCalls::FormCheck(email, password); !key.empty())
        return AccountCalls::ShowError(Localize(key));
    AccountCalls::ShowLoading(true, true);
    QuilloraSignupInputParams body{AccountCalls::AdId(), AccountCalls::GameCenterId(), email, password,
                                   InputText(inputNameOfCharacter)};
    Platform::Handle<SignupQuilloraAccount> self(this);
    // The login form uses the same getter with PUT; POST here asks for a new account. The auth
    // headers go along, which the login request does without.
    AccountCalls::Send(Api::RestApi::getAPI_quilloraUserLogin(false), "POST", body.ToJson(),
                       AccountCalls::AuthHeaders(), [self](const std::string& text) {
                           if (self) self->HandleSignUp(text);
                       });
}

void SignupQuilloraAccount::HandleSignUp(const std::string& text) {
    // The loading display comes down before the answer is judged, so success and failure both
    // leave it lowered.
    AccountCalls::ShowLoading(false, false);
    LoginResponse::RootObject root;
    Api::ClientServerManager::ParseResponse(text, root);
    auto* gm = GameManager::Instance.Get();
    if (gm && gm->gameData->SetLoggedState(root)) {
        // The answer's counters, not zeros: the guest's avatar keeps its energy and coins.
        AccountCalls::ApplySession(root);
        // The pop returns to the scene that was below this form. If that is the account page, its
        // resume handler works out the guest state again and can hide the merge section.
        BackStackManager::Instance().PopScene();
        gameObject()->SetActive(false);
        // The form object outlives this sign-up, so its fields are emptied to keep the password
        // from showing up at the next visit.
        ClearInput(inputEmailAddress);
        ClearInput(inputPassword);
        ClearInput(inputNameOfCharacter);
        return;
    }
    // After a failure the typed values stay in place for the player to correct. Of several errors,
    // just the first is shown.
    if (!root.errors.empty()) AccountCalls::ShowError(root.errors.front());
}

void SignupQuilloraAccount::SignUpWithFacebookClickEvent() {
    ButtonSound::Play();
    // Without this, a second tap would add a second handler and one profile would be registered
    // twice.
    Unsubscribe();
    Platform::Handle<SignupQuilloraAccount> self(this);
    profileLoaded_ = Social::FBManager::Instance().OnFacebookProfileLoaded.Subscribe(
        [self](const std::string& token, const std::string& id, const std::string& email, const std::string& name) {
            if (self) self->HandleProfile(token, id, email, name);
        });
    // Comes after the subscription, so a profile that is reported at once still finds its handler.
    Social::FBManager::Instance().LoginWithReadPerm();
}

void SignupQuilloraAccount::Unsubscribe() {
    // The static handle is tested because the manager may already be gone when OnDestroy calls
    // this.
    if (auto* fb = Social::FBManager::instance.Get()) fb->OnFacebookProfileLoaded.Unsubscribe(profileLoaded_);
    profileLoaded_ = 0;
}

void SignupQuilloraAccount::HandleProfile(const std::string& token, const std::string& id, const std::string& email,
                                          const std::string& name) {
    // The handler is dropped before anything is sent. The login screen listens to the same event,
    // and a profile requested there later must not start a registration here.
    Unsubscribe();
    AccountCalls::ShowLoading(true, false);
    FBInputParams body{AccountCalls::AdId(), AccountCalls::GameCenterId(), id, email, name, token};
    // The callback captures nothing from the screen, so the registration is completed even if the
    // screen has been destroyed by then.
    AccountCalls::Send(Api::RestApi::getAPI_FbRegisterUser(false), "POST", body.ToJson(), AccountCalls::AuthHeaders(),
                       [](const std::string& text) {
                           AccountCalls::ShowLoading(false, false);
                           LoginResponse::RootObject root;
                           Api::ClientServerManager::ParseResponse(text, root);
                           auto* gm = GameManager::Instance.Get();
                           if (!gm) return;
                           if (gm->gameData->SetLoggedState(root)) {
                               AccountCalls::ApplySession(root);
                               if (gm->homeScreen) BackStackManager::Instance().ReplaceAllScenes(gm->homeScreen.Get());
                               return;
                           }
                           if (!root.errors.empty()) gm->Response_ShowErrors("getAPI_FbRegisterUser", root, true);
                       });
}

void SignupQuilloraAccount::CloseClickEvent() { BackStackManager::Instance().PopScene(); }

void SignupQuilloraAccount::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(inputEmailAddress);
    remap.Fix(inputPassword);
    remap.Fix(inputNameOfCharacter);
    remap.Fix(imgLogo);
    remap.Fix(fbBtn);
    remap.Fix(orTxt);
    remap.Fix(bg);
}

}  // namespace Quillora::Account
