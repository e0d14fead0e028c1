#include "shell/ShellGamePlayServices.h"

#include "account/FBManager.h"
#include "account/TakeScreenshot.h"
#include "platform/core/Log.h"
#include "rewards/MediationManager.h"
#include "story/GamePlayScreen.h"

namespace Quillora {

ShellGamePlayServices& ShellGamePlayServices::Shared() {
    static ShellGamePlayServices services;
    return services;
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
}

}  // namespace Quillora
