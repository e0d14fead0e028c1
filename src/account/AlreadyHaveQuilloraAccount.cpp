/*
 * Runs the form that attaches a guest's device to an existing account. Both ways end in a PUT
 * whose answer goes to HandleAnswer: the e-mail way checks the fields and calls SendEmail, the
 * social way waits for the profile event and calls SendSocial. A conflict answer opens a popup,
 * and its OK calls the same sender again with force set. Success leaves the screen, applies the
 * session and clears the fields. Callbacks hold a handle to the screen and test it first, since an
 * answer can arrive after the screen is gone.
 */
#include "account/AlreadyHaveQuilloraAccount.h"

#include "account/AccountCalls.h"
#include "account/AccountLogo.h"
#include "account/AccountResponses.h"
#include "account/AccountScreenParts.h"
#include "account/FBManager.h"
#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/CustomizeUI.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"

namespace Quillora::Account {

void AlreadyHaveQuilloraAccount::Awake() {
    // The first screen to wake keeps the instance. OnDestroy resets it only when it points at this
    // object, so a second copy cannot clear the first one's entry.
    if (!instance) instance = this;
    auto* root = gameObject();
    inputEmailAddress = FindInput(root, "InputEmail");
    inputPassword = FindInput(root, "InputPassword");
    imgLogo = UI::FindPart<Platform::Image>(root, Row("LogoRow/Logo"));
    txtFacebook = UI::FindPart<Platform::Text>(root, Row("BtnFacebook/Label"));
    fbBtn = root->Find(Row("BtnFacebook"));
    orTxt = root->Find(Row("OrText"));
    bg = root;
    Platform::Handle<AlreadyHaveQuilloraAccount> self(this);
    UI::BindClick(root, Row("BtnSignIn"), [self] {
        if (self) self->SignInWithQuilloraAccountClickEvent();
    });
    UI::BindClick(root, Row("BtnFacebook"), [self] {
        if (self) self->LoginWithFacebookClickEvent();
    });
    UI::BindClick(root, "BtnBackArrow", [self] {
        if (self) self->CloseClickEvent();
    });
    // The logo and label are filled each time game data loads, not once in Awake, so the label is
    // localized anew.
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (!self) return;
        ShowLogo(self->imgLogo.Get());
        if (self->txtFacebook) self->txtFacebook->text = Localize("FB_SIGN_IN");
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->gameObject()->SetActive(false);
    });
    // Starts hidden; the subscriptions above stay in place while it is inactive, until OnDestroy
    // removes them.
    gameObject()->SetActive(false);
}

void AlreadyHaveQuilloraAccount::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    Unsubscribe();
    if (instance == this) instance.Reset();
}

void AlreadyHaveQuilloraAccount::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // The back arrow takes the theme's colours.
    if (auto* arrow = gameObject()->Find("BtnBackArrow")) {
        std::vector<UI::CustomizeUI*> parts;
        arrow->GetComponentsInChildren(parts, true);
        for (auto* c : parts) c->UpdateColors();
    }
}

void AlreadyHaveQuilloraAccount::SignInWithQuilloraAccountClickEvent() {
    ButtonSound::Play();
    const std::string email = InputText(inputEmailAddress);
    const std::string password = InputText(inputPassword);
    // An empty key means the form passed; otherwise nothing is sent.
    if (auto key = AccountCalls::FormCheck(email, password); !key.empty())
        return AccountCalls::ShowError(Localize(key));
    SendEmail(email, password, false);
}

void AlreadyHaveQuilloraAccount::SendEmail(const std::string& email, const std::string& password, bool force) {
    AccountCalls::ShowLoading(true, true);
    QuilloraLoginInputParams body{AccountCalls::AdId(), AccountCalls::GameCenterId(), email, password};
    Platform::Handle<AlreadyHaveQuilloraAccount> self(this);
    // The callback copies the e-mail and password, so a forced retry sends what was first
    // submitted, even if the fields have changed since.
    AccountCalls::Send(Api::RestApi::getAPI_quilloraUserLogin(force), "PUT", body.ToJson(), AccountCalls::AuthHeaders(),
                       [self, email, password](const std::string& text) {
                           if (self)
                               self->HandleAnswer(text, false, [self, email, password] {
                                   // The form is checked again, as for a first try.
                                   if (self && AccountCalls::FormCheck(email, password).empty())
                                       self->SendEmail(email, password, true);
                               });
                       });
}

void AlreadyHaveQuilloraAccount::LoginWithFacebookClickEvent() {
    ButtonSound::Play();
    // Drops a listener left by an earlier tap; with two of them, one profile would send two
    // requests.
    Unsubscribe();
    Platform::Handle<AlreadyHaveQuilloraAccount> self(this);
    // Subscribed before the login call, because a player who is already signed in goes straight to
    // the profile request and the event must find its listener.
    profileLoaded_ = Social::FBManager::Instance().OnFacebookProfileLoaded.Subscribe([self](const std::string& token,
                                                                                            const std::string& id,
                                                                                            const std::string& email,
                                                                                            const std::string& name) {
        if (!self) return;
        // Profiles are also requested when the SDK initializes, so a listener left in place would
        // send a request nobody tapped for.
        self->Unsubscribe();
        // The event delivers token, id, e-mail, name; the struct wants the token last, hence the
        // changed order.
        self->SendSocial(
            FBInputParams{AccountCalls::AdId(), AccountCalls::GameCenterId(), id, email, name, token}.ToJson().dump(),
            false);
    });
    Social::FBManager::Instance().LoginWithReadPerm();
}

// Takes the body as text so that a forced retry resends the same profile and token without a new
// sign-in. The parse throws on malformed text, so pass only the output of dump().
void AlreadyHaveQuilloraAccount::SendSocial(const std::string& body, bool force) {
    AccountCalls::ShowLoading(true, false);
    Platform::Handle<AlreadyHaveQuilloraAccount> self(this);
    AccountCalls::Send(Api::RestApi::getAPI_FbRegisterUser(force), "PUT", nlohmann::json::parse(body),
                       AccountCalls::AuthHeaders(), [self, body](const std::string& text) {
                           if (self)
                               self->HandleAnswer(text, true, [self, body] {
                                   if (self) self->SendSocial(body, true);
                               });
                       });
}

// Sorts the answer into conflict, success and errors, in that order. The conflict returns early,
// so such an answer never reaches SetLoggedState. A failure without error texts only hides the
// loading panel.
void AlreadyHaveQuilloraAccount::HandleAnswer(const std::string& text, bool social, std::function<void()> retryForced) {
    AccountCalls::ShowLoading(false, false);
    LoginResponse::RootObject root;
    Api::ClientServerManager::ParseResponse(text, root);
    if (root.payload.code == AVATAR_ALREADY_ASSOCIATED) {
        if (auto* popup = UI::PopupScreen::Instance.Get())
            popup->DisplayPopupShow(Localize("ERROR"), Localize("AVATAR_ALREADY_ASSOCIATED_RETRY"),
                                    std::function<void(int)>([retryForced](int answer) {
                                        // Any answer but OK drops the request and leaves the typed
                                        // fields as they are.
                                        if (answer == UI::PopupScreen::DIALOG_OK && retryForced) retryForced();
                                    }),
                                    false, true);
        return;
    }
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    if (gm->gameData->SetLoggedState(root)) {
        BackStackManager::Instance().PopScene();
        AccountCalls::ApplySession(root);
        // Cleared only after success, so a refused player can correct the entry instead of typing
        // it again.
        ClearInput(inputEmailAddress);
        ClearInput(inputPassword);
        return;
    }
    if (root.errors.empty()) return;
    if (social) gm->Response_ShowErrors("getAPI_FbRegisterUser", root, true);
    else AccountCalls::ShowError(root.errors.front());
}

// Uses the bare handle because Instance() would create a manager just to remove a listener, even
// during teardown. Listener ids start at 1, so an id of 0 matches nothing and repeated calls do
// nothing.
void AlreadyHaveQuilloraAccount::Unsubscribe() {
    if (auto* fb = Social::FBManager::instance.Get()) fb->OnFacebookProfileLoaded.Unsubscribe(profileLoaded_);
    profileLoaded_ = 0;
}

void AlreadyHaveQuilloraAccount::CloseClickEvent() { BackStackManager::Instance().PopScene(); }

// Covers each handle that Awake fills; a handle added to the class needs its own line here, or it
// is not remapped.
void AlreadyHaveQuilloraAccount::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(inputEmailAddress);
    remap.Fix(inputPassword);
    remap.Fix(imgLogo);
    remap.Fix(txtFacebook);
    remap.Fix(fbBtn);
    remap.Fix(orTxt);
    remap.Fix(bg);
}

}  // namespace Quillora::Account
