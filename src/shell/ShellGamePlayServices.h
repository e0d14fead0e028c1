#pragma once

#include "platform/core/GameObject.h"
#include "story/DefaultGamePlayServices.h"

namespace Quillora {

// The gameplay services of this build: the player's dressed avatar and the dress-up shop
// pushed over the chapter, interstitial adverts through the mediation manager, the screenshot
// button and analytics through the accounts.
class ShellGamePlayServices : public GamePlay::DefaultGamePlayServices {
public:
    static ShellGamePlayServices& Shared();

    // Where the merged avatar sprite stands on the stage while the avatar fills the screen.
    Platform::Handle<Platform::GameObject> avatarStage;

    bool IsInGameDressingEnabled() override;
    bool IsFullScreenAvatar() override;
    void ClearAvatarObjects() override;
    void LoadCurrentDressing() override;
    void FadeDressedAvatar(float alpha, float duration) override;
    bool OpenDressUpScreen() override;
    bool ShowInterstitial() override;
    bool OpenOptionsPanel() override;
    bool HasFreeEnergyScreen() override;
    bool OpenFreeEnergyScreen() override;
    // Accounts.
    void CaptureScreen() override;
    void TrackContentEvent(const std::string& name, const std::string& description) override;
};

}  // namespace Quillora
