#include "shell/ShellHomeServices.h"

#include "account/FBManager.h"
#include "account/MyAccountScreen.h"
#include "app/BackStackManager.h"
#include "dressup/DressUpScreen.h"
#include "shell/RewardsWiring.h"
#include "story/ChapterTitleScreen.h"

namespace Quillora {

ShellHomeServices& ShellHomeServices::Shared() {
    static ShellHomeServices services;
    return services;
}

bool ShellHomeServices::OpenChapterTitle(const std::vector<std::string>& parameters) {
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
}

CustomScreen* ShellHomeServices::DestinationScreen(Home::HomeDestination destination) {
    if (destination == Home::HomeDestination::DressUp) return Assets::Scripts::DressUp::DressUpScreen::instance.Get();
    if (destination == Home::HomeDestination::Account) return Account::MyAccountScreen::instance.Get();
    if (destination == Home::HomeDestination::FreeEnergy) return RewardsWiring::FreeEnergyScreen();
    return DefaultHomeServices::DestinationScreen(destination);
}

void ShellHomeServices::LoadChestRewards() { RewardsWiring::LoadChestRewards(); }
bool ShellHomeServices::HasRewardsToCollect() { return RewardsWiring::HasRewardsToCollect(); }
bool ShellHomeServices::IsRatePromptOpen() { return RewardsWiring::IsRatePromptOpen(); }
void ShellHomeServices::ShowRateUsOnDayBasis() { RewardsWiring::OnHomeOpened(); }

}  // namespace Quillora
