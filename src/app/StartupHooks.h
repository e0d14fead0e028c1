#pragma once

#include <functional>
#include <string>

#include "app/ConfigBig.h"

namespace Quillora {

// The start-up flow's calls into subsystems that are installed later (advert mediation,
// cross-promotion, games services, social network, analytics, push, sign-in and language
// screens). An unset member is a stand-in: the call is logged and start-up goes on.
struct StartupHooks {
    std::function<void(const ConfigBig::Mediation&)> initMediation;
    // The cross-promotion interstitial a returning player may see at launch.
    std::function<void()> requestStartupInterstitial;
    std::function<void()> startGamesServicesSignIn;
    // An interstitial advert and a rewarded video loaded for later.
    std::function<void()> requestAdsForLater;
    // Social-network login, analytics and push notifications, when the title screen fills itself.
    std::function<void()> initSocialAnalyticsPush;
    // Pushes the sign-in screen over the title screen; false when there is none.
    std::function<bool()> openSignIn;
    // Opens the language popup; it reports back through TitleScreen::OnLanguagePopupClosed.
    std::function<bool()> openLanguagePopup;

    static StartupHooks& Get() {
        static StartupHooks hooks;
        return hooks;
    }
};

}  // namespace Quillora
