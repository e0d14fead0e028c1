/*
 * Fills a scrolling list with one entry per question fetched from the server. Awake looks up the
 * parts by path, binds the buttons and subscribes to the app events; from then on a game-data load
 * starts a fetch whose answer rebuilds the data list and the spawned entries together, and a
 * logout empties both and hides the screen. Opening the screen does not fetch, it only refreshes
 * the version text and the arrow colours. Button and back key both leave through the back stack.
 */
#include "settings/SupportScreen.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/CustomizeUI.h"
#include "app/GameManager.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "net/CSRequestHelper.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/LayoutLoader.h"
#include "settings/DisplayFAQQuestion.h"
#include "settings/SettingsScreen.h"
#include "settings/SupportText.h"

namespace Quillora::Settings {

void SupportScreen::Awake() {
    // The first screen to wake keeps the static handle; OnDestroy resets it only if it still
    // points to this object.
    if (!instance) instance = this;
    auto* root = gameObject();
    textVersion = UI::FindPart<Platform::Text>(root, "Version");
    imgLogo = UI::FindPart<Platform::Image>(root, "Logo");
    logoRatio = UI::FindPart<Platform::AspectRatioFitter>(root, "Logo");
    faqParent = root->Find("Scroll/Viewport/List");
    template_ = root->Find("FAQTemplate");
    // The template is only a source for copies, so it stays inactive itself.
    if (template_) template_->SetActive(false);
    // The callbacks capture a handle instead of `this` and test it, because a click, an event or a
    // server answer can arrive after the screen is gone.
    Platform::Handle<SupportScreen> self(this);
    UI::BindClick(root, "Topbar/BtnBackArrow", [self] {
        if (self) self->CloseClickEvent();
    });
    UI::BindClick(root, "Topbar/BtnSettings", [self] {
        if (self) self->SettingsButtonClickEvent();
    });
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    logoutSubscription_ = ActionEvents::OnLogoutPlayer.Subscribe([self] {
        if (!self) return;
        self->ClearList();
        self->gameObject()->SetActive(false);
    });
    // The screen starts hidden, but its subscriptions last until OnDestroy, so the list can be
    // filled before anyone opens it.
    root->SetActive(false);
}

void SupportScreen::OnDestroy() {
    if (loadSubscription_) ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    if (logoutSubscription_) ActionEvents::OnLogoutPlayer.Unsubscribe(logoutSubscription_);
    loadSubscription_ = logoutSubscription_ = 0;
    if (instance == this) instance.Reset();
}

void SupportScreen::OnLoadGameData() {
    const auto& provider = Platform::LayoutLoader::spriteProvider();
    if (imgLogo && provider) {
        imgLogo->sprite = provider("Default/logo");
        // The height test prevents a division by zero. A 600 by 200 logo gives a ratio of 3.
        if (imgLogo->sprite && logoRatio && imgLogo->sprite->size().y > 0)
            logoRatio->aspectRatio = imgLogo->sprite->size().x / imgLogo->sprite->size().y;
    }
    LoadFaqList();
}

void SupportScreen::ClearList() {
    for (auto& entry : spawnObjects)
        if (entry) {
            // Hidden before Destroy, so an old entry does not show beside the new ones even if the
            // destruction takes effect later.
            entry->gameObject()->SetActive(false);
            Platform::GameObject::Destroy(entry->gameObject());
        }
    spawnObjects.clear();
    faqList.clear();
}

void SupportScreen::LoadFaqList() {
    // Emptied before the request goes out, so a failed call leaves an empty list and not questions
    // from an earlier load.
    ClearList();
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_GetFaqList(), "GET");
    Platform::Handle<SupportScreen> self(this);
    Api::ClientServerManager::SendServerCall(
        request, Api::ClientServerManager::TextCallback([self](const std::string& text) {
            GetContactFAQ::RootObject root;
            Api::ClientServerManager::ParseResponse(text, root);
            auto* gm = GameManager::Instance.Get();
            // Errors are handled before the check of `self`, so they are reported even when the
            // screen no longer exists.
            if (GameManager::Response_HasErrors(root)) {
                if (gm) gm->Response_ShowErrors("getAPI_GetFaqList", root, true);
                return;
            }
            if (!self) return;
            // Cleared again because two requests can overlap: without this, the second answer
            // would add its entries below those of the first.
            self->ClearList();
            self->faqList = root.payload.items;
            if (!self->template_ || !self->faqParent) {
                Platform::LogError("SupportScreen: layout lacks FAQTemplate or the list");
                return;
            }
            for (const auto& item : self->faqList) {
                auto* go = Helpers::Utils::Instantiate(*self->template_, self->faqParent.Get(), -1);
                if (!go) continue;
                // The copy comes from an inactive template and has to be switched on itself.
                go->SetActive(true);
                go->SetName("FAQ" + std::to_string(item.id));
                auto* entry = go->AddComponent<DisplayFAQQuestion>();
                entry->DisplayFAQData(item);
                self->spawnObjects.emplace_back(entry);
            }
        }),
        false, false);
}

void SupportScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    if (textVersion) textVersion->text = SupportText::VersionLine();
    if (auto* arrow = UI::FindPart<UI::CustomizeUI>(gameObject(), "Topbar/BtnBackArrow")) arrow->UpdateColors();
}

void SupportScreen::MenuButtonClickEvent() { CloseClickEvent(); }

void SupportScreen::CloseClickEvent() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
}

void SupportScreen::SettingsButtonClickEvent() {
    ButtonSound::Play();
    if (auto* settings = SettingsScreen::instance.Get()) settings->EnableDisableObject(true);
}

void SupportScreen::SupportSelectionClickEvent(int) {
    ButtonSound::Play();
    gameObject()->SetActive(false);
}

void SupportScreen::Update(float) {
    if (!Platform::Input::backKeyPressed()) return;
    // The back key belongs to the topmost layer. This screen reacts only when it is on top of the
    // stack and neither a popup nor the settings panel is open over it; otherwise one press could
    // close two things.
    if (BackStackManager::Instance().PeekScene() != this) return;
    if (auto* popup = UI::PopupScreen::Instance.Get(); popup && popup->PopupState()) return;
    if (auto* settings = SettingsScreen::instance.Get(); settings && settings->IsOpen()) return;
    CloseClickEvent();
}

}  // namespace Quillora::Settings
