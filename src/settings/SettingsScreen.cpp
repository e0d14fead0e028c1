/*
 * Runs the sliding settings panel with its sound switches, account entry, support link and
 * sign-out. Awake binds the parts and parks the panel above the screen; OpenSettingsScreen
 * switches it on, syncs the switches, slides it in and fetches the user name if it is not known
 * yet. Closing slides it out and switches the object off only when the slide has ended. The
 * switches mirror settings kept by the audio manager, and the user name is kept in the game data,
 * so later openings can do without a request.
 */
#include "settings/SettingsScreen.h"

#include "app/ActionEvents.h"
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/SplashScreen.h"
#include "app/TextTrim.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "settings/GetUserName.h"
#include "settings/SettingsServices.h"
#include "settings/SupportScreen.h"
#include "settings/SwitchLook.h"

namespace Quillora::Settings {

void SettingsScreen::Awake() {
    if (!instance) instance = this;
    // The parts must be bound first, because the rest of Awake works on the panel, the quit button
    // and the padding found there.
    Bind();
    Platform::Handle<SettingsScreen> self(this);
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->EnableDisableObject(false);
    });
    EnableDisableObject(false);
    // The quit entry and the separator are switched off here, and nothing in this class turns them
    // on again.
    if (quitBtn) quitBtn->SetActive(false);
    if (logoutSeparator) logoutSeparator->SetActive(false);
    if (iPhoneXPadding) {
        auto* canvas = gameObject()->parent();
        const auto r = canvas ? canvas->transform.screenRect : Platform::Rect{};
        // The extra padding at the top depends on the device model and the canvas size in pixels;
        // without a canvas the size counts as 0 by 0.
        iPhoneXPadding->SetActive(Helpers::Utils::CheckIfSeriesX(
            Platform::DeviceInfo::Model(), static_cast<int>(r.width), static_cast<int>(r.height)));
    }
    PlaceAtHiddenPosition();
}

void SettingsScreen::OnDestroy() {
    if (loadSubscription_) ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    if (logoutSubscription_) ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    loadSubscription_ = logoutSubscription_ = 0;
    if (instance == this) instance.Reset();
}

void SettingsScreen::Bind() {
    auto* root = gameObject();
    auto* p = root->Find("Panel");
    panel.rectTransform = p;
    iPhoneXPadding = root->Find("Panel/IPhoneXPadding");
    quitBtn = root->Find("Panel/Scroll/Viewport/Items/BtnQuit");
    logoutSeparator = root->Find("Panel/Scroll/Viewport/Items/LogoutSeparator");
    menuItemMyAccounts = UI::FindPart<Platform::Text>(root, "Panel/Scroll/Viewport/Items/BtnAccount/Label");
    musicToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Scroll/Viewport/Items/Music/Toggle");
    backgroundEffectToggle = UI::FindPart<Platform::Toggle>(root, "Panel/Scroll/Viewport/Items/Effects/Toggle");
    Platform::Handle<SettingsScreen> self(this);
    // Turns a member function into a click handler that does nothing once the screen is gone.
    auto on = [self](void (SettingsScreen::*fn)()) {
        return [self, fn] {
            if (self) (self.Get()->*fn)();
        };
    };
    UI::BindClick(root, "Backdrop", on(&SettingsScreen::SettingsScreenClickEvent));
    UI::BindClick(root, "Panel/Header/BtnClose", on(&SettingsScreen::SettingsScreenClickEvent));
    UI::BindClick(root, "Panel/Scroll/Viewport/Items/BtnAccount", on(&SettingsScreen::MyAccountClickEvent));
    UI::BindClick(root, "Panel/Scroll/Viewport/Items/BtnSupport", on(&SettingsScreen::SupportClickEvent));
    UI::BindClick(root, "Panel/Scroll/Viewport/Items/BtnLogout", on(&SettingsScreen::LogoutClickEvent));
    UI::BindClick(root, "Panel/Scroll/Viewport/Items/BtnQuit", on(&SettingsScreen::QuitClickEvent));
    if (musicToggle)
        musicToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->EnableMusicClickEvent();
        });
    if (backgroundEffectToggle)
        backgroundEffectToggle->onValueChanged.AddListener([self](bool) {
            if (self) self->EnableBackgroundClickEvent();
        });
}

void SettingsScreen::PlaceAtHiddenPosition() {
    // Out of sight above the screen: the panel's own height (the canvas height), at least
    // the reference height before the first layout pass.
    float h = 1280;
    // Dividing the pixel height by the scale gives canvas units: 2400 pixels at scale 1.5 make
    // 1600, which replaces 1280, while 1500 pixels make 1000 and leave 1280. The checks for zero
    // also keep the division valid before the first layout.
    if (auto* root = gameObject(); root && root->transform.screenRect.height > 0 && root->transform.lossyScale.y > 0)
        h = std::max(h, root->transform.screenRect.height / root->transform.lossyScale.y);
    panel.hiddenPosition = {0, h};
    panel.PlaceHidden();
}

void SettingsScreen::EnableDisableObject(bool b) {
    // A slide still running is stopped before the object goes off.
    if (!b) panel.Stop();
    gameObject()->SetActive(b);
}

bool SettingsScreen::IsOpen() const { return gameObject()->activeSelf(); }

void SettingsScreen::RefreshToggles() {
    // Setting the switch with notification would run EnableMusicClickEvent, which flips the stored
    // setting, so merely showing the state would change it.
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsMusicEnabled());
    ShowSwitchState(musicToggle.Get());
    if (backgroundEffectToggle) backgroundEffectToggle->SetIsOnWithoutNotify(Audio::AudioManager::IsSfxEnabled());
    ShowSwitchState(backgroundEffectToggle.Get());
}

void SettingsScreen::OnLoadGameData() {
    RefreshToggles();
    // Measured again because Awake may have run before the canvas had its final size.
    PlaceAtHiddenPosition();
}

void SettingsScreen::OpenSettingsScreen() {
    // The object goes on first, while the panel is still parked out of sight, and the switches are
    // brought up to date before it slides into view.
    EnableDisableObject(true);
    RefreshToggles();
    // Drops a call still scheduled for this screen under that name, so that it cannot fire after
    // the panel has been opened again.
    Platform::Scheduler::Instance().CancelInvoke(this, "SwitchOff");
    panel.SlideIn(Platform::Ease::InQuad);
    LoadUserName();
}

void SettingsScreen::ShowAccountEntry(const std::string& name) {
    if (!menuItemMyAccounts) return;
    std::string text = Localize("ACCOUNT_TITLE");
    // The name "Ana" gives the title followed by " (Ana)" in italics; an empty name leaves the
    // title alone.
    if (!name.empty()) text += " <i>(" + name + ")</i>";
    menuItemMyAccounts->text = text;
}

void SettingsScreen::LoadUserName() {
    auto* gm = GameManager::Instance.Get();
    if (!gm || !gm->gameData) return;
    if (!gm->gameData->Username().empty()) {
        ShowAccountEntry(gm->gameData->Username());
        return;
    }
    // The bare title stands until the answer arrives, and stays if the request fails or the player
    // is not logged in.
    ShowAccountEntry("");
    if (!gm->gameData->IsUserLoggedIn()) return;
    auto request =
        std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetUserName(gm->gameData->GetAvatarId()), "GET");
    request->Headers = gm->gameData->buildAuthDict();
    Platform::Handle<SettingsScreen> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self](const std::string& text) {
            GetUserName::RootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            // Looked up again, as the answer arrives later and the pointer from the time of the
            // request may be stale.
            auto* gm = GameManager::Instance.Get();
            // A logged-out answer ends here, before the general error check could show it as an
            // ordinary error.
            if (!gm || gm->Response_IsLoggedOut(root)) return;
            if (GameManager::Response_HasErrors(root)) {
                gm->Response_ShowErrors("getAPI_GetUserName", root, true);
                return;
            }
            // The name is stored even if the panel is gone by now; only the label needs the
            // screen. A name of nothing but spaces is trimmed to empty, so the next opening asks
            // the server again.
            gm->gameData->SetUsername(Helpers::TrimWhiteSpace(root.payload.username));
            if (self) self->ShowAccountEntry(gm->gameData->Username());
        }),
        false, false);
}

void SettingsScreen::SettingsScreenClickEvent() {
    ButtonSound::Play();
    Platform::Handle<SettingsScreen> self(this);
    // The object stays active during the slide and goes off in the callback, since switching it
    // off at once would cut the animation short.
    panel.SlideOut(this, Platform::Ease::OutQuad, [self] {
        if (self) self->EnableDisableObject(false);
    });
}

void SettingsScreen::MyAccountClickEvent() {
    ButtonSound::Play();
    SettingsServices::Get().OpenAccountScreen();
}

void SettingsScreen::SupportClickEvent() {
    ButtonSound::Play();
    // The support screen is pushed before the panel slides away, so it is what the player sees
    // underneath.
    if (auto* support = SupportScreen::instance.Get()) BackStackManager::Instance().PushScene(support, true);
    else Platform::LogWarning("settings: no support screen is installed");
    Platform::Handle<SettingsScreen> self(this);
    panel.SlideOut(this, Platform::Ease::OutQuad, [self] {
        if (self) self->EnableDisableObject(false);
    });
}

void SettingsScreen::LogoutClickEvent() {
    ButtonSound::Play();
    auto* gm = GameManager::Instance.Get();
    // The saved user is reset before the logout event goes out, so listeners find the player
    // already signed out. That event also hides this panel through its own subscription, and the
    // splash screen then replaces the whole stack.
    if (gm && gm->gameData) gm->gameData->ResetPersistentUser(true);
    SettingsServices::Get().SignOutSocialNetwork();
    ActionEvents::LogoutPlayer();
    if (auto* splash = UI::SplashScreen::instance.Get()) BackStackManager::Instance().ReplaceAllScenes(splash);
    else Platform::LogError("settings: signed out but no splash screen is installed");
}

void SettingsScreen::EnableMusicClickEvent() {
    // The switch has already changed when this runs, so its look follows the new state. The stored
    // setting is flipped, not set from the switch, which is right only while both agree
    // beforehand; RefreshToggles sees to that at each opening.
    ShowSwitchState(musicToggle.Get());
    Audio::AudioManager::Instance().ToggleMusicSettings();
    ButtonSound::Play();
}

void SettingsScreen::EnableBackgroundClickEvent() {
    // Works like the music switch: the look first, then a flip of the stored effects setting.
    ShowSwitchState(backgroundEffectToggle.Get());
    Audio::AudioManager::ToggleSfxSettings();
    ButtonSound::Play();
}

void SettingsScreen::QuitClickEvent() { Platform::Application::Quit(); }

void SettingsScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    // While a message popup is open, the back key must not close the panel beneath it.
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    SettingsScreenClickEvent();
}

}  // namespace Quillora::Settings
