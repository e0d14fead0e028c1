#pragma once

#include "app/DefaultStartupServices.h"

namespace Quillora {

// The start-up services of this build: the asset cache, the menu music, the accounts (sign-in
// screen, user name, social network and games services); the rest keep their stand-ins until
// their subsystems arrive.
class ShellStartupServices : public DefaultStartupServices {
public:
    static ShellStartupServices& Shared();

    void CreateAssetCache() override;
    void StartBackgroundMusic() override;
    void LoadUserName() override;
    void StartGamesServicesSignIn() override;
    std::string GamesServicesPlayerId() override;
    void InitSocialAnalyticsPush() override;
    bool OpenSignIn() override;
    bool OpenLanguagePopup() override;
    void RequestStartupInterstitial() override;
};

}  // namespace Quillora
