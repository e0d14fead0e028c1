#include "shell/ShellGamePlayServices.h"

#include "account/FBManager.h"
#include "account/TakeScreenshot.h"
#include "app/BackStackManager.h"
#include "dressup/DressUpScreen.h"
#include "dressup/GamePlayDressUp.h"
#include "platform/core/Log.h"
#include "rewards/MediationManager.h"
#include "settings/GameOptionsScreen.h"
#include "shell/RewardsWiring.h"
#include "story/GamePlayScreen.h"
#include "telemetry/AnalyticsManager.h"

namespace Quillora {

using Assets::Scripts::DressUp::DressUpScreen;
using Assets::Scripts::DressUp::GamePlayDressUp;

ShellGamePlayServices& ShellGamePlayServices::Shared() {
    static ShellGamePlayServices services;
    return services;
}

bool ShellGamePlayServices::IsInGameDressingEnabled() { return GamePlayDressUp::HasDressUpAvatarEnabled(); }
bool ShellGamePlayServices::IsFullScreenAvatar() { return GamePlayDressUp::HasFullScreenAvatar(); }

void ShellGamePlayServices::ClearAvatarObjects() {
    if (auto* dressing = GamePlayDressUp::Instance.Get()) dressing->ClearAvatarObjects();
}

void ShellGamePlayServices::LoadCurrentDressing() {
    auto* dressing = GamePlayDressUp::Instance.Get();
    if (!dressing) return;
    // One merged sprite on the stage when the avatar fills the screen, else layers by the bubbles.
    dressing->avatarImageHolderOnScene = GamePlayDressUp::HasFullScreenAvatar() ? avatarStage.Get() : nullptr;
    dressing->LoadCurrentDressing();
}

void ShellGamePlayServices::FadeDressedAvatar(float alpha, float duration) {
    auto* dressing = GamePlayDressUp::Instance.Get();
    if (!dressing) return;
    if (alpha > 0.5f) dressing->FadeInAvatar(duration);
    else dressing->FadeOutAvatar(duration);
}

bool ShellGamePlayServices::OpenDressUpScreen() {
    DressUpScreen* shop = DressUpScreen::instance.Get();
    auto& stack = BackStackManager::Instance();
    // The shop closes back to the screen it was opened over; without one there is nothing to return to.
    if (!shop || !stack.PeekScene()) {
        Platform::LogWarning("the dress-up screen cannot be opened here");
        return false;
    }
    stack.PushScene(shop, true);
    return true;
}

bool ShellGamePlayServices::ShowInterstitial() { return MediationManager::Instance().ShowInterstitial(); }

// The capture lives on the gameplay screen, so that it ends with the screen.
void ShellGamePlayServices::CaptureScreen() {
    auto* play = GamePlay::GamePlayScreen::Instance.Get();
    if (!play) return Platform::LogWarning("screenshot: no gameplay screen to capture");
    auto* shot = play->gameObject()->GetComponent<Social::TakeScreenshot>();
    if (!shot) shot = play->gameObject()->AddComponent<Social::TakeScreenshot>();
    shot->Capture();
}

void ShellGamePlayServices::TrackContentEvent(const std::string& name, const std::string& description) {
    Social::FBManager::Instance().LogContentViewedEvent(name, description);
    AnalyticsManager::Instance().TrackContentEvent(name, description);
}

// The panel hands the chapter back when it goes away (OptionsPanelWatch).
bool ShellGamePlayServices::OpenOptionsPanel() {
    auto* options = Settings::GameOptionsScreen::instance.Get();
    if (!options) return false;
    options->OpenSettingsScreen();
    return true;
}

bool ShellGamePlayServices::HasFreeEnergyScreen() { return RewardsWiring::FreeEnergyScreen() != nullptr; }
bool ShellGamePlayServices::OpenFreeEnergyScreen() { return RewardsWiring::OpenFreeEnergyScreen(); }

}  // namespace Quillora
