/*
 * Shows the player's avatar id, the e-mail when there is one, and the app version, with buttons
 * that open web pages or the support screen. Awake finds the parts, wires the buttons and hides
 * the screen; OnScreenInit then refreshes texts, link buttons and box height at each opening. The
 * link getters serve both the visibility check and the click, so a click reads the current address
 * again. Back key and arrow end in the same close path, which pops the screen and refreshes the
 * left panel.
 */
#include "settings/HelpScreen.h"

#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "settings/SettingsServices.h"
#include "settings/SupportScreen.h"
#include "settings/SupportText.h"

namespace Quillora::Settings {

namespace {
// A user id of 0 counts as signed out.
bool SignedIn(const GameData& d) { return d.GetUserId() != 0; }
}  // namespace

void HelpScreen::Awake() {
    // The first screen to wake keeps the shared handle, and OnDestroy clears it only when it still
    // points to this object.
    if (!instance) instance = this;
    auto* root = gameObject();
    infoBox_ = root->Find("Info");
    textMyInformation = UI::FindPart<Platform::Text>(root, "Info/MyInformation");
    textVersion = UI::FindPart<Platform::Text>(root, "Info/Version");
    // The click handlers hold a handle instead of `this` and test it, so a click that comes after
    // the screen is gone does nothing.
    Platform::Handle<HelpScreen> self(this);
    UI::BindClick(root, "Topbar/BtnBackArrow", [self] {
        if (self) self->CloseClickEvent();
    });
    UI::BindClick(root, "Buttons/BtnNews", [self] {
        if (self) self->NewsClickEvent();
    });
    UI::BindClick(root, "Buttons/BtnOtherGames", [self] {
        if (self) self->OtherGamesClickEvent();
    });
    UI::BindClick(root, "Buttons/BtnSupport", [self] {
        if (self) self->SupportClickEvent();
    });
    root->SetActive(false);
}

void HelpScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

std::string HelpScreen::InformationText() {
    auto* gm = GameManager::Instance.Get();
    const GameData* d = gm && gm->gameData ? gm->gameData.get() : nullptr;
    // Without game data the id is shown as 0, so the line is present in either case.
    std::string text = Localize("YOUR_AVATAR_ID") + " <b>" + std::to_string(d ? d->GetAvatarId() : 0) + "</b>\n";
    // Guest accounts have no address of their own to show.
    if (d && SignedIn(*d) && !d->IsGuestUser && !d->EmailId.empty())
        text += Localize("EMAIL") + " <b>" + d->EmailId + "</b>\n\n";
    else text += "\n";
    return text;
}

void HelpScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    if (textMyInformation) textMyInformation->text = InformationText();
    if (textVersion) textVersion->text = SupportText::VersionLine();
    // A link the configuration leaves empty is not offered.
    UI::SetPartActive(gameObject(), "Buttons/BtnNews", !NewsUrl().empty());
    UI::SetPartActive(gameObject(), "Buttons/BtnOtherGames", !OtherGamesUrl().empty());
    if (infoBox_) {
        // The laid-out height is taken once, with -1 meaning not yet taken, because the line below
        // overwrites it. From a base of 200 a signed-in player gets 250 at each opening; measuring
        // again each time would give 300 at the second.
        if (infoBaseHeight_ < 0) infoBaseHeight_ = infoBox_->transform.sizeDelta.y;
        auto* gm = GameManager::Instance.Get();
        const bool signedIn = gm && gm->gameData && SignedIn(*gm->gameData);
        infoBox_->transform.sizeDelta.y = infoBaseHeight_ + (signedIn ? SIGNED_IN_EXTRA_HEIGHT : 0);
    }
}

std::string HelpScreen::NewsUrl() {
    auto* gm = GameManager::Instance.Get();
    if (gm && gm->gameData && gm->gameData->GetBigConfig()) return gm->gameData->GetBigConfig()->payload.links.actu;
    return {};
}

std::string HelpScreen::OtherGamesUrl() { return Config::GetConfigString("ourgames_android"); }

void HelpScreen::NewsClickEvent() {
    ButtonSound::Play();
    const std::string url = NewsUrl();
    if (url.empty() || !Platform::DeviceInfo::OpenURL(url)) Platform::LogWarning("help: no news page to open");
}

void HelpScreen::OtherGamesClickEvent() {
    ButtonSound::Play();
    const std::string url = OtherGamesUrl();
    if (url.empty() || !Platform::DeviceInfo::OpenURL(url))
        Platform::LogWarning("help: no page of other games to open");
}

void HelpScreen::SupportClickEvent() {
    ButtonSound::Play();
    if (auto* support = SupportScreen::instance.Get()) BackStackManager::Instance().ReplaceScene(support, 1);
    else Platform::LogWarning("help: no support screen is installed");
}

void HelpScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
    SettingsServices::Get().UpdateLeftPanelState();
}

void HelpScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    // Other screens may lie above this one in the stack, so the key counts only while this one is
    // on top and no popup is showing.
    if (BackStackManager::Instance().PeekScene() != this) return;
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    CloseClickEvent();
}

}  // namespace Quillora::Settings
