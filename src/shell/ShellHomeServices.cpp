/*
 * Replaces parts of the default home services with calls to the real screens, managers and
 * RewardsWiring. Screens are looked up at each call, since they may not exist yet or may be gone.
 * Where one is missing, sign-out falls back to the default, the chapter title reports false, and a
 * destination comes back null.
 */
#include "shell/ShellHomeServices.h"

#include "account/FBManager.h"
#include "account/MyAccountScreen.h"
#include "app/BackStackManager.h"
#include "dressup/DressUpScreen.h"
#include "home/PicturePageScreen.h"
#include "settings/HelpScreen.h"
#include "settings/LanguageScreen.h"
#include "settings/SettingsScreen.h"
#include "settings/SupportScreen.h"
#include "shell/RewardsWiring.h"
#include "story/ChapterTitleScreen.h"
#include "telemetry/AnalyticsManager.h"

namespace Quillora {

ShellHomeServices& ShellHomeServices::Shared() {
    static ShellHomeServices services;
    return services;
}

bool ShellHomeServices::OpenChapterTitle(const std::vector<std::string>& parameters) {
    // False tells the caller that no curtain took over; the current scene has then not been
    // replaced.
    GamePlay::ChapterTitleScreen* curtain = GamePlay::ChapterTitleScreen::instance.Get();
    if (!curtain) return false;
    BackStackManager::Instance().ReplaceScene(curtain, 1, parameters);
    return true;
}

// The account page's sign-out: the same as its own button, social network included.
void ShellHomeServices::Logout() {
    if (auto* account = Account::MyAccountScreen::instance.Get()) account->LogoutClickEvent();
    else DefaultHomeServices::Logout();
}

void ShellHomeServices::Share(const std::string& message) { Social::FBManager::Instance().ShareLink(message); }

void ShellHomeServices::TrackContentEvent(const std::string& name, const std::string& detail) {
    Social::FBManager::Instance().LogContentViewedEvent(name, detail);
    AnalyticsManager::Instance().TrackContentEvent(name, detail);
}

// Only destinations not listed here reach the default. A listed one whose screen is missing gives
// null and does not fall through to it.
CustomScreen* ShellHomeServices::DestinationScreen(Home::HomeDestination destination) {
    if (destination == Home::HomeDestination::DressUp) return Assets::Scripts::DressUp::DressUpScreen::instance.Get();
    if (destination == Home::HomeDestination::Account) return Account::MyAccountScreen::instance.Get();
    if (destination == Home::HomeDestination::Memories) return Home::PicturePageScreen::instance.Get();
    if (destination == Home::HomeDestination::Support) return Settings::SupportScreen::instance.Get();
    if (destination == Home::HomeDestination::Help) return Settings::HelpScreen::instance.Get();
    if (destination == Home::HomeDestination::FreeEnergy) return RewardsWiring::FreeEnergyScreen();
    return DefaultHomeServices::DestinationScreen(destination);
}

void ShellHomeServices::LoadChestRewards() { RewardsWiring::LoadChestRewards(); }
bool ShellHomeServices::HasRewardsToCollect() { return RewardsWiring::HasRewardsToCollect(); }
// Answers for more than its name says: an open settings or language panel gives true before the
// rating prompt is asked.
bool ShellHomeServices::IsRatePromptOpen() {
    auto* settings = Settings::SettingsScreen::instance.Get();
    auto* language = Settings::LanguageScreen::instance.Get();
    if ((settings && settings->IsOpen()) || (language && language->IsOpen())) return true;
    return RewardsWiring::IsRatePromptOpen();
}
// Does the whole home-opening step, not just the rating check: it refreshes the reward dot and may
// show the start-up interstitial, in which case the rating check is skipped for that opening.
void ShellHomeServices::ShowRateUsOnDayBasis() { RewardsWiring::OnHomeOpened(); }

}  // namespace Quillora
