/*
 * Hooks the application root into process-wide state on waking, releases part of it on
 * destruction, and turns server answers into popups and screen changes. Awake claims Instance and
 * sets isRoot_; Start and OnDestroy test that flag, so a duplicate root leaves the shared state
 * alone. Request code reaches the root through requestUi, whose calls land in ShowLoading and
 * AskToRetry. The response handlers take the loading panel down before they open a popup or change
 * screens, and they log or do nothing when an interface object is absent.
 */
#include "app/GameManager.h"

#include "app/BackStackManager.h"
#include "app/Config.h"
#include "app/CustomScreen.h"
#include "app/DiskFullPopup.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/NetErrorPopupScreen.h"
#include "app/PopupScreen.h"
#include "app/StartupServices.h"
#include "app/Utils.h"
#include "net/ClientServerManager.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DiskSpaceWatch.h"
#include "platform/engine/Engine.h"

namespace Quillora {

namespace {

// Passes false for input blocking as well, so the blocker goes off together with the panel.
void HideLoadingPanel() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(false, false);
}

// Null, after logging, when no popup exists; each caller tests the result and gives up on its
// message.
UI::PopupScreen* Popup() {
    if (!UI::PopupScreen::Instance) Platform::LogError("no PopupScreen in the interface; message dropped");
    return UI::PopupScreen::Instance.Get();
}

}  // namespace

// The platform's queue, drained by the frame loop before timed calls: HTTP completions,
// SDK callbacks and the game's own posts run in the order they were posted.
Platform::MainThreadQueue& GameManager::ExecuteOnMainThread() { return Platform::MainThreadQueue::Instance(); }

void GameManager::Awake() {
    // A duplicate leaves before isRoot_ is set, which is what keeps its later callbacks from
    // starting screens or clearing the first root's state.
    if (Instance && Instance.Get() != this) {
        Platform::GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    isRoot_ = true;
    Api::ClientServerManager::requestUi = this;
    // Installed only into an empty slot, so a handler set earlier stays in force.
    if (!Platform::DiskSpaceWatch::showDiskFullMessage)
        Platform::DiskSpaceWatch::showDiskFullMessage = [] { UI::ShowDiskFullPopup(); };
    gameData = std::make_shared<GameData>();
    Config::InstallRestApiSettings();
    if (auto* engine = Platform::Engine::Instance()) engine->SetTargetFrameRate(TARGET_FRAME_RATE);
    // Looks the root up through Instance on each call instead of capturing this, so the source
    // stays usable after the root is gone. It then yields an empty string, as it does while there
    // is no big config.
    Helpers::Utils::SetStoreIdSource([] {
        if (!Instance || !Instance->gameData || !Instance->gameData->GetBigConfig()) return std::string();
        return Instance->gameData->GetBigConfig()->payload.game.app.store.android.id;
    });
    StartupServices& services = StartupServices::Current();
    services.InitStreamingAssets();
    services.CreateAssetCache();
    services.StartBackgroundMusic();
}

void GameManager::Start() {
    // Without this test a duplicate root would push the first screen a second time.
    if (!isRoot_) return;
    StartupServices::Current().InitAdvertisingId();
    if (firstScreen) BackStackManager::Instance().PushScene(firstScreen.Get(), true, {});
}

void GameManager::OnDestroy() {
    if (isRoot_ && Instance == this) {
        Instance.Reset();
        Config::Reset();
        // Cleared only while it still points here, so no dangling pointer is left behind and
        // another object's registration survives.
        if (Api::ClientServerManager::requestUi == this) Api::ClientServerManager::requestUi = nullptr;
    }
}

// Handle fields are listed by hand: one added to the class without a Fix call here keeps its old
// target.
void GameManager::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(interstitialLoadingPanel);
    remap.Fix(firstScreen);
    remap.Fix(titleScreen);
    remap.Fix(homeScreen);
}

void GameManager::ShowLoading(bool show, bool blockInput) {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(show, blockInput);
}

// Hands back the number of retries left, as worked out by the counted Response_ErrorRetry.
int GameManager::AskToRetry(int retryCounter, std::function<void()> retryEvent) {
    return Response_ErrorRetry(retryCounter, std::move(retryEvent));
}

void GameManager::ShowInterstitialLoadingPanel() {
    if (interstitialLoadingPanel) interstitialLoadingPanel->SetActive(true);
}

void GameManager::HideInterstitialLoadingPanel() {
    if (interstitialLoadingPanel) interstitialLoadingPanel->SetActive(false);
}

void GameManager::LoadOurGamesAndPictureData() { StartupServices::Current().LoadUserName(); }

bool GameManager::Response_IsLoggedOut(const Api::BaseRootObject& baseResponse) {
    // Either signal is enough: the logout flag, or a session that is present and expired. An
    // answer without a session does not count as expired.
    const bool over = baseResponse.failback.logout || (baseResponse.session && baseResponse.session->expired);
    if (!over) return false;
    // The user is reset before the title screen replaces the stack, so that screen opens after the
    // reset. The result is true even when no title screen is registered.
    gameData->ResetPersistentUser(false);
    HideLoadingPanel();
    if (titleScreen) BackStackManager::Instance().ReplaceAllScenes(titleScreen.Get(), {});
    else Platform::LogError("session ended but no title screen is registered on the root");
    return true;
}

bool GameManager::Response_HasErrors(const Api::BaseRootObject& baseResponse) { return !baseResponse.errors.empty(); }

void GameManager::Response_ShowErrors(const std::string& extraHeader, const Api::BaseRootObject& baseResponse,
                                      bool backToChaptersOnOK) {
    HideLoadingPanel();
    std::string text;
    for (size_t i = 0; i < baseResponse.errors.size(); ++i) {
        if (i) text += "\n";
        text += baseResponse.errors[i];
    }
    // The header is a development aid. With header "Login" and errors "a" and "b", development
    // mode shows three lines, Login, a and b; otherwise only a and b appear.
    if (Config::IS_DEV_MODE() && !extraHeader.empty()) text = extraHeader + "\n" + text;
    auto* popup = Popup();
    if (!popup) return;
    // The player may answer long after this call, when the root could be gone, so the callback
    // holds a handle it can test instead of a bare this.
    Platform::Handle<GameManager> self(this);
    popup->DisplayPopupShow(Localize("ALERT_ERRORS_TITLE"), text,
                            std::function<void(int)>([self, backToChaptersOnOK](int) {
                                if (!backToChaptersOnOK || !self) return;
                                if (self->homeScreen)
                                    BackStackManager::Instance().ReplaceAllScenes(self->homeScreen.Get(), {});
                                else Platform::LogError("error popup wants the home screen but none is registered");
                            }),
                            true, true);
}

// With a counter of 3 the event runs at once and 2 is returned; with 0 or less the event goes to
// the network-error box and 0 is returned. The event runs before the return, so the caller learns
// the new count only after the resend has been started.
int GameManager::Response_ErrorRetry(int retryCounter, std::function<void()> retryEvent) {
    if (retryCounter <= 0) {
        HideLoadingPanel();
        if (auto* box = UI::NetErrorPopupScreen::Instance.Get()) {
            box->OpenPopup();
            box->AddRetry(std::move(retryEvent));
        } else {
            Platform::LogError("no NetErrorPopupScreen in the interface; the failed request is dropped");
        }
        return 0;
    }
    // An empty event is skipped but still uses up one retry.
    if (retryEvent) retryEvent();
    Platform::LogInfo("Retrying... " + std::to_string(retryCounter - 1));
    return retryCounter - 1;
}

// Asks the player straight away, with no counter. The arguments are captured by value because the
// answer arrives through a callback, and any answer other than DIALOG_OK quits the application.
void GameManager::Response_ErrorRetry(std::function<void(int, bool, int)> retryEvent, int x, bool y, int c) {
    HideLoadingPanel();
    auto* popup = Popup();
    if (!popup) return;
    popup->DisplayPopupShow(Localize("ALERT_ERRORS_TITLE"), Localize("NETWORK_PROBLEM_RETRY_ASK"),
                            std::function<void(int)>([retryEvent, x, y, c](int answer) {
                                if (answer == UI::PopupScreen::DIALOG_OK) {
                                    if (retryEvent) retryEvent(x, y, c);
                                } else {
                                    Platform::Application::Quit();
                                }
                            }),
                            false, true);
}

// Same dialog and same quit rule as the three-argument form, for events that take two values.
void GameManager::Response_ErrorRetry(std::function<void(int, bool)> retryEvent, int x, bool y) {
    HideLoadingPanel();
    auto* popup = Popup();
    if (!popup) return;
    popup->DisplayPopupShow(Localize("ALERT_ERRORS_TITLE"), Localize("NETWORK_PROBLEM_RETRY_ASK"),
                            std::function<void(int)>([retryEvent, x, y](int answer) {
                                if (answer == UI::PopupScreen::DIALOG_OK) {
                                    if (retryEvent) retryEvent(x, y);
                                } else {
                                    Platform::Application::Quit();
                                }
                            }),
                            false, true);
}

// Leaves the loading panel as it is, unlike the response handlers. An empty header adds no blank
// line above the description.
void GameManager::ShowErrorMessage(const std::string& header, const std::string& description) {
    auto* popup = Popup();
    if (!popup) return;
    popup->DisplayPopupShow(Localize("ALERT_ERRORS_TITLE"), header.empty() ? description : header + "\n" + description,
                            nullptr, true, true);
}

}  // namespace Quillora
