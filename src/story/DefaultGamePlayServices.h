#pragma once

#include "story/GamePlayServices.h"

namespace Quillora::GamePlay {

// The gameplay services before any subsystem is installed: no dressed avatar, no dress-up,
// options, capture or adverts (each logged where a player asked for it), analytics logged,
// and a step's media through the running asset cache and audio manager. Subsystems derive
// from it and replace what they provide.
class DefaultGamePlayServices : public GamePlayServices {
public:
    // The stand-in used by a screen built without services.
    static DefaultGamePlayServices& Shared();

    bool IsInGameDressingEnabled() override { return false; }
    bool IsFullScreenAvatar() override { return false; }
    void ClearAvatarObjects() override {}
    void LoadCurrentDressing() override {}
    void FadeDressedAvatar(float, float) override {}
    bool OpenDressUpScreen() override;
    bool OpenOptionsPanel() override;
    void CaptureScreen() override;
    void TrackContentEvent(const std::string& name, const std::string& description) override;
    bool ShowInterstitial() override { return false; }
    void FetchAsset(const std::string& key, const std::string& url, std::function<void(bool ok)> done) override;
    Platform::SpritePtr LoadSprite(const std::string& key) override;
    void PlaySound(const std::string& key) override;
};

}  // namespace Quillora::GamePlay
