#pragma once

#include "app/StartupServices.h"

namespace Quillora {

// The start-up services before any subsystem is installed: no packed files, asset cache or
// music, the platform's advertising identifier, and a logged line for every advert, games
// services, social and analytics step. No sign-in or language screen exists.
class DefaultStartupServices : public StartupServices {
public:
    static DefaultStartupServices& Shared();

    void InitStreamingAssets() override {}
    void CreateAssetCache() override {}
    void StartBackgroundMusic() override {}
    void InitAdvertisingId() override;
    void LoadUserName() override {}
    void InitMediation(const ConfigBig::Mediation& mediation) override;
    void RequestStartupInterstitial() override;
    void StartGamesServicesSignIn() override;
    std::string GamesServicesPlayerId() override { return {}; }
    void RequestAdsForLater() override;
    void InitSocialAnalyticsPush() override;
    bool OpenSignIn() override { return false; }
    bool OpenLanguagePopup() override { return false; }
};

}  // namespace Quillora
