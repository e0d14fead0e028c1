/*
 * Carries out the start-up steps in their default form: the advertising identifier step is passed
 * on to Api::AdvertisingID, and the others defined here write one log line and return at once.
 */
#include "app/DefaultStartupServices.h"

#include "net/AdvertisingID.h"
#include "platform/core/Log.h"

namespace Quillora {

// Built on the first call and the same object from then on; callers get a reference and must not
// delete it.
DefaultStartupServices& DefaultStartupServices::Shared() {
    static DefaultStartupServices services;
    return services;
}

void DefaultStartupServices::InitAdvertisingId() { Api::AdvertisingID::Init(); }

// The parameter is unnamed because the settings are not read here.
void DefaultStartupServices::InitMediation(const ConfigBig::Mediation&) {
    Platform::LogInfo("stand-in: advert mediation initialised");
}

void DefaultStartupServices::RequestStartupInterstitial() {
    Platform::LogInfo("stand-in: start-up cross-promotion interstitial requested");
}

void DefaultStartupServices::StartGamesServicesSignIn() {
    Platform::LogInfo("stand-in: games-services sign-in started");
}

void DefaultStartupServices::RequestAdsForLater() {
    Platform::LogInfo("stand-in: interstitial and rewarded video requested for later");
}

void DefaultStartupServices::InitSocialAnalyticsPush() {
    Platform::LogInfo("stand-in: social login, analytics and push initialised");
}

}  // namespace Quillora
