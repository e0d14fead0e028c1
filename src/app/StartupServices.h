#pragma once

#include <string>

#include "app/ConfigBig.h"

namespace Quillora {

// What the start-up flow (the application root, the splash and title screens) needs from
// subsystems installed later: packed files, the asset cache, menu music, device identifiers,
// the account's user name, advert mediation, cross-promotion, games services, social login,
// analytics, push, and the sign-in and language screens. The shell installs one;
// DefaultStartupServices stands in for whatever is missing (it logs and start-up goes on).
class StartupServices {
public:
    virtual ~StartupServices() = default;

    // The installed services, else the stand-ins.
    static StartupServices& Current();
    // Installs `services` for the whole run (it must outlive the screens); nullptr restores
    // the stand-ins.
    static void Install(StartupServices* services);
    static bool Installed();

    // --- the root, as it wakes (these three) and starts ---
    // Opens the reader of the files packed with the application.
    virtual void InitStreamingAssets() = 0;
    // Creates the asset cache the screens download pictures, sounds and language files into.
    virtual void CreateAssetCache() = 0;
    // Starts the menu music.
    virtual void StartBackgroundMusic() = 0;
    // Asks the device for its advertising identifier; the answer goes to Api::AdvertisingID.
    virtual void InitAdvertisingId() = 0;
    // Asks the account subsystem to load the signed-in player's name (title screen, stored sign-in).
    virtual void LoadUserName() = 0;

    // --- the splash screen ---
    // Hands the remote configuration's mediation settings to the advert mediation.
    virtual void InitMediation(const ConfigBig::Mediation& mediation) = 0;
    // The cross-promotion interstitial a returning player may see at launch.
    virtual void RequestStartupInterstitial() = 0;
    // Starts the games-services sign-in of a player not yet signed in.
    virtual void StartGamesServicesSignIn() = 0;
    // The games-services player id sent with the guest sign-in; empty before that sign-in.
    virtual std::string GamesServicesPlayerId() = 0;
    // Loads an interstitial advert and a rewarded video for later.
    virtual void RequestAdsForLater() = 0;

    // --- the title screen ---
    // Social-network login, analytics and push notifications, when the title screen fills itself.
    virtual void InitSocialAnalyticsPush() = 0;
    // Pushes the sign-in screen over the title screen; false when there is none.
    virtual bool OpenSignIn() = 0;
    // Opens the language popup, which reports back through TitleScreen::OnLanguagePopupClosed;
    // false when there is none.
    virtual bool OpenLanguagePopup() = 0;
};

}  // namespace Quillora
