/*
 * Passes the start-up flow's requests on to the managers and screens that carry them out. Screens
 * are looked up at the moment of the call, because they may not be built yet: LoadUserName then
 * does nothing, while the two Open methods report the absence through their result.
 */
#include "shell/ShellStartupServices.h"

#include "account/FBManager.h"
#include "account/LoginScreen.h"
#include "account/MyAccountScreen.h"
#include "account/SocialManager.h"
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "cache/AssetCache.h"
#include "platform/core/Log.h"
#include "settings/LanguageScreen.h"
#include "shell/RewardsWiring.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/PushNotificationManager.h"

namespace Quillora {

// The function-local static is built on the first call and lasts until the program exits, so the
// pointer that InstallStartupWiring hands over stays valid while the game runs.
ShellStartupServices& ShellStartupServices::Shared() {
    static ShellStartupServices services;
    return services;
}

void ShellStartupServices::CreateAssetCache() { (void)Helpers::AssetCache::Create(nullptr); }

void ShellStartupServices::StartBackgroundMusic() { Audio::AudioManager::Instance().PlayBackgroundMusic(); }

void ShellStartupServices::LoadUserName() {
    if (auto* account = Account::MyAccountScreen::instance.Get()) account->LoadUserName();
}

void ShellStartupServices::StartGamesServicesSignIn() { Social::SocialManager::Instance().AuthenticateUser(); }

std::string ShellStartupServices::GamesServicesPlayerId() { return Social::SocialManager::Instance().GetUserID(); }

void ShellStartupServices::InitSocialAnalyticsPush() {
    Social::FBManager::Instance().Init();
    AnalyticsManager::Instance().Init();
    PushNotificationManager::Instance().Init();
}

// False means that no sign-in screen exists and nothing was pushed on the back stack.
bool ShellStartupServices::OpenSignIn() {
    auto* login = Account::LoginScreen::instance.Get();
    if (!login) return false;
    BackStackManager::Instance().PushScene(login, true);
    return true;
}

bool ShellStartupServices::OpenLanguagePopup() {
    auto* language = Settings::LanguageScreen::instance.Get();
    if (!language) return false;
    language->EnableDisableObject(true);
    return true;
}
void ShellStartupServices::RequestStartupInterstitial() { RewardsWiring::RequestStartupInterstitial(); }

}  // namespace Quillora
