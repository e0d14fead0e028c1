/*
 * Forwards the account page's requests to the live settings, language and support screens, looked
 * up at each call. The Has queries tell whether a panel exists; opening a missing one does
 * nothing, and SupportScreen returns null without one.
 */
#include "shell/ShellAccountServices.h"

#include "rewards/PromoteGame.h"
#include "settings/LanguageScreen.h"
#include "settings/SettingsScreen.h"
#include "settings/SupportScreen.h"

namespace Quillora {

bool ShellAccountServices::HasLanguageChooser() const { return static_cast<bool>(Settings::LanguageScreen::instance); }

void ShellAccountServices::OpenLanguageChooser() {
    if (auto* language = Settings::LanguageScreen::instance.Get()) language->EnableDisableObject(true);
}

bool ShellAccountServices::HasSettings() const { return static_cast<bool>(Settings::SettingsScreen::instance); }

void ShellAccountServices::OpenSettings() {
    if (auto* settings = Settings::SettingsScreen::instance.Get()) settings->OpenSettingsScreen();
}

CustomScreen* ShellAccountServices::SupportScreen() const { return Settings::SupportScreen::instance.Get(); }

// Runs the same promotion refresh that the memories screen triggers through its hook.
void ShellAccountServices::AfterAccountScreenClosed() { RewardsWiring::RefreshPromotion(); }

}  // namespace Quillora
