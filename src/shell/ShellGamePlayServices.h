#pragma once

#include "platform/core/GameObject.h"
#include "story/DefaultGamePlayServices.h"

namespace Quillora {

// The gameplay services of this build: the player's dressed avatar and the dress-up shop
// pushed over the chapter (dress-up), interstitial adverts through the mediation manager;
// the other needs keep their stand-ins until their subsystems arrive.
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
};

}  // namespace Quillora
