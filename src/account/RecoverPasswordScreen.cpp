/*
 * Sends the typed e-mail address to the server's password recovery call and shows what comes back.
 * The server's message or its first error appears even if this screen has been destroyed in the
 * meantime; only clearing the field needs the screen. From here the player can move on to the
 * sign-in screen or close back to the scene below.
 */
#include "account/RecoverPasswordScreen.h"

#include "account/AccountCalls.h"
#include "account/AccountLogo.h"
#include "account/AccountResponses.h"
#include "account/AccountScreenParts.h"
#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/input/Input.h"

namespace Quillora::Account {

void RecoverPasswordScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    inputFieldEmail = FindInput(root, "InputEmail");
    imgLogo = UI::FindPart<Platform::Image>(root, Row("LogoRow/Logo"));
    logoRatio = UI::FindPart<Platform::AspectRatioFitter>(root, Row("LogoRow/Logo"));
    bg = root;
    Platform::Handle<RecoverPasswordScreen> self(this);
    UI::BindClick(root, Row("BtnRecover"), [self] {
        if (self) self->RecoverPasswordClickEvent();
    });
    UI::BindClick(root, Row("BtnSignInNow"), [self] {
        if (self) self->SignInNowClickEvent();
    });
    UI::BindClick(root, "BtnClose", [self] {
        if (self) self->CloseClickEvent();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) ShowLogo(self->imgLogo.Get());
    });
    gameObject()->SetActive(false);
}

void RecoverPasswordScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    // Only the screen that claimed the static handle in Awake gives it up.
    if (instance == this) instance.Reset();
}

void RecoverPasswordScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    auto* popup = UI::PopupScreen::Instance.Get();
    // Back is left alone while another scene is on top or a popup is open, since the key is then
    // meant for them.
    if (BackStackManager::Instance().PeekScene() == this && !(popup && popup->PopupState())) CloseClickEvent();
}

void RecoverPasswordScreen::RecoverPasswordClickEvent() {
    ButtonSound::Play();
    const std::string email = InputText(inputFieldEmail);
    // Just emptiness is tested here, unlike the sign-in and sign-up forms, which run FormCheck on
    // e-mail and password together.
    if (email.empty()) return AccountCalls::ShowError(Localize("EMAIL_CANT_BE_EMPTY"));
    Platform::Handle<RecoverPasswordScreen> self(this);
    AccountCalls::Send(Api::RestApi::getAPI_recoverPassword(), "POST",
                       RecoverPasswordResponse::InputParams{email}.ToJson(), AccountCalls::AuthHeaders(),
                       [self](const std::string& text) {
                           RecoverPasswordResponse::RootObject root;
                           Api::ClientServerManager::ParseResponse(text, root);
                           // An error ends the callback before the field is cleared, so the player
                           // can correct the address and send it again.
                           if (!root.errors.empty()) return AccountCalls::ShowError(root.errors.front());
                           AccountCalls::ShowMessage(root.payload.message);
                           if (self) ClearInput(self->inputFieldEmail);
                       });
}

void RecoverPasswordScreen::SignInNowClickEvent() {
    ButtonSound::Play();
    // Replaces this screen instead of pushing above it, so closing the sign-in screen does not
    // lead back to recovery.
    if (signInScreen) BackStackManager::Instance().ReplaceScene(signInScreen.Get(), 1);
}

void RecoverPasswordScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
}

void RecoverPasswordScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(inputFieldEmail);
    remap.Fix(imgLogo);
    remap.Fix(logoRatio);
    remap.Fix(bg);
}

}  // namespace Quillora::Account
