/*
 * Forwards what the settings screens ask for to the account page, the social login, the rewards
 * wiring and the side panel. Screens are looked up at the moment of the call, so one that does not
 * exist leaves the call without effect.
 */
#include "shell/ShellSettingsServices.h"

#include "shell/RewardsWiring.h"

#include "account/FBManager.h"
#include "account/MyAccountScreen.h"
#include "app/BackStackManager.h"
#include "home/LeftPanelScreen.h"
#include "platform/core/Log.h"
#include "rewards/PromoteGame.h"

namespace Quillora {

void ShellSettingsServices::OpenAccountScreen() {
    auto* account = Account::MyAccountScreen::instance.Get();
    // A void function may return a void expression, so this logs and leaves in one statement.
    if (!account) return Platform::LogWarning("settings: the account screen is not built");
    BackStackManager::Instance().PushScene(account, true);
}

void ShellSettingsServices::SignOutSocialNetwork() { Social::FBManager::Instance().LogoutUser(); }

void ShellSettingsServices::OnLanguagePopupClosedOnAccount() {
    if (auto* account = Account::MyAccountScreen::instance.Get()) account->OnLanguagePopupClosed();
}

void ShellSettingsServices::DisplayPromoteDataIfEnabled() { RewardsWiring::RefreshPromotion(); }

void ShellSettingsServices::UpdateLeftPanelState() {
    if (auto* panel = Home::LeftPanelScreen::Instance.Get()) panel->UpdatePanelState();
}

}  // namespace Quillora
