/*
 * Offers the available languages as a group of toggles and applies the one confirmed. The entries
 * are rebuilt at each game data load and dropped at logout or after a change. Opening remembers
 * the toggle that is on, so that cancelling can go back to it. Confirming first has the server
 * empty its cache for a logged-in player, and only a successful answer leads to
 * FinishLanguageChange, which stores the code, tells the listeners and sends the app back to the
 * splash screen. Closing notifies the title and account screens a moment later.
 */
#include "settings/LanguageScreen.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/LangaugeList.h"
#include "app/LanguageTables.h"
#include "app/PopupScreen.h"
#include "app/SplashScreen.h"
#include "app/TitleScreen.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "net/BaseRootObject.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "settings/DisplayLanguage.h"
#include "settings/SettingsServices.h"

namespace Quillora::Settings {

void LanguageScreen::Awake() {
    if (!instance) instance = this;
    auto* root = gameObject();
    langParent = root->Find("Panel/Scroll/Viewport/List");
    tglGroup = UI::FindPart<Platform::ToggleGroup>(root, "Panel/Scroll/Viewport/List");
    template_ = root->Find("LangTemplate");
    // The template stays hidden and serves only as the source of the clones, which are switched on
    // one by one in OnLoadGameData.
    if (template_) template_->SetActive(false);
    Platform::Handle<LanguageScreen> self(this);
    UI::BindClick(root, "Panel/Buttons/BtnConfirm", [self] {
        if (self) self->UpdateLanguageClickEvent();
    });
    UI::BindClick(root, "Panel/Buttons/BtnCancel", [self] {
        if (self) self->CancelClickEvent();
    });
    UI::BindClick(root, "Backdrop", [self] {
        if (self) self->CancelClickEvent();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (self) self->ClearEntries();
    });
    root->SetActive(false);
}

void LanguageScreen::OnDestroy() {
    if (loadSubscription_) ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    if (logoutSubscription_) ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    // Zero stands for no subscription, here and in the checks above.
    loadSubscription_ = logoutSubscription_ = 0;
    if (instance == this) instance.Reset();
}

void LanguageScreen::ClearEntries() {
    for (auto& entry : langObjects)
        if (entry) {
            // The toggle leaves the shared group before its object is destroyed, so the group is
            // not left with an entry that is going away.
            if (entry->tgl) entry->tgl->SetGroup(nullptr);
            Platform::GameObject::Destroy(entry->gameObject());
        }
    langObjects.clear();
}

void LanguageScreen::OnLoadGameData() {
    // Game data can load more than once in a run; without this the list would gain a second set of
    // entries each time.
    ClearEntries();
    if (!template_ || !langParent) {
        Platform::LogError("LanguageScreen: layout lacks LangTemplate or the list");
        return;
    }
    for (const auto& language : Localization::LangaugeList::langaugeList.availables) {
        auto* go = Helpers::Utils::Instantiate(*template_, langParent.Get(), -1);
        if (!go) continue;
        go->SetActive(true);
        auto* entry = go->GetComponent<DisplayLanguage>();
        // The template may come without the component, in which case the clone gets one here.
        if (!entry) entry = go->AddComponent<DisplayLanguage>();
        entry->DisplayLanguageData(language.code, tglGroup.Get());
        langObjects.emplace_back(entry);
    }
}

Platform::Toggle* LanguageScreen::SelectedToggle() const {
    for (const auto& entry : langObjects)
        if (entry && entry->tgl && entry->tgl->isOn()) return entry->tgl.Get();
    return nullptr;
}

bool LanguageScreen::IsOpen() const { return gameObject()->activeSelf(); }

void LanguageScreen::EnableDisableObject(bool b) {
    gameObject()->SetActive(b);
    if (b) {
        // Taken at opening, before the player can touch the list, since CancelClickEvent needs the
        // choice that was in force then.
        preselected = SelectedToggle();
        return;
    }
    // Null owner: the notice must reach the screens below even though this popup is off.
    Platform::Scheduler::Instance().Invoke(nullptr, "OnLanguagePopupClosed", CLOSED_NOTICE_DELAY, [] {
        if (auto* title = UI::TitleScreen::instance.Get()) title->OnLanguagePopupClosed();
        SettingsServices::Get().OnLanguagePopupClosedOnAccount();
    });
}

void LanguageScreen::UpdateLanguageClickEvent() {
    ButtonSound::Play();
    auto* gm = GameManager::Instance.Get();
    // With no logged-in player there are no auth headers to send and no avatar cache to empty, so
    // the change is made at once.
    if (!gm || !gm->gameData || !gm->gameData->IsUserLoggedIn()) {
        FinishLanguageChange();
        return;
    }
    // The server keeps texts of the player's language (the avatar's name list, the current
    // step) in a cache of its own, emptied before the language changes.
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_deleteAvatarsCurrentCache(), "DELETE");
    request->Headers = gm->gameData->buildAuthDict();
    Platform::Handle<LanguageScreen> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self](const std::string& text) {
            Api::BaseRootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            // Any other answer leaves the language as it was and the popup open, so the player can
            // confirm again or cancel.
            if (root.status == "success" && !root.HasErrors()) {
                if (self) self->FinishLanguageChange();
                return;
            }
            if (auto* gm = GameManager::Instance.Get())
                gm->Response_ShowErrors("getAPI_deleteAvatarsCurrentCache", root, false);
        }),
        true, true);
}

void LanguageScreen::FinishLanguageChange() {
    Platform::Toggle* chosen = SelectedToggle();
    if (!chosen) return;
    // The language code is read from the name of the toggle's game object, so each entry's object
    // has to be named by its code.
    const std::string code = chosen->gameObject()->name();
    // The stored file version belongs to the old language, so it is blanked before the new code is
    // set.
    if (auto* gm = GameManager::Instance.Get(); gm && gm->gameData) gm->gameData->SetLanguageFileVersion("");
    Localization::LanguageTables::SetLocaleCode(code);
    ActionEvents::LanguageChanged();
    if (auto* splash = UI::SplashScreen::instance.Get()) BackStackManager::Instance().ReplaceAllScenes(splash);
    else Platform::LogError("LanguageScreen: the language changed but no splash screen is installed");
    // The entries come back with the next OnLoadGameData, when the restarted app loads its data.
    ClearEntries();
    EnableDisableObject(false);
}

void LanguageScreen::CancelClickEvent() {
    ButtonSound::Play();
    if (auto* on = SelectedToggle()) {
        // Off first, then on: if A was on at opening and B is on now, B goes off and A on. If A is
        // still on, it goes off and on again and ends unchanged. Neither step notifies listeners.
        on->SetIsOnWithoutNotify(false);
        if (preselected) preselected->SetIsOnWithoutNotify(true);
    }
    EnableDisableObject(false);
}

void LanguageScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    // An open message popup has the first claim on the back key.
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    CancelClickEvent();
}

}  // namespace Quillora::Settings
