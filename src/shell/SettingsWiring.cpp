/*
 * Installs the settings services, the push routes and the "push" command, then builds the settings
 * and memories screens and attaches a watch to the options panel. Services already installed are
 * kept, while the push routes are set anew on each call.
 */
#include "shell/SettingsWiring.h"

#include <memory>

#include "home/MemoriesInstall.h"
#include "home/PicturePageScreen.h"
#include "platform/automation/AutomationServer.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "rewards/PromoteGame.h"
#include "settings/GameOptionsScreen.h"
#include "settings/SettingsInstall.h"
#include "shell/OptionsPanelWatch.h"
#include "shell/ShellPushRoutes.h"
#include "shell/ShellSettingsServices.h"
#include "telemetry/PushNotificationManager.h"

namespace Quillora {

bool InstallSettingsWiring(Platform::GameObject* canvas, std::string& error) {
    // A test may have installed its own first.
    if (!Settings::SettingsServices::Installed())
        Settings::SettingsServices::Install(std::make_shared<ShellSettingsServices>());
    PushNotificationManager::SetRoutes(std::make_shared<ShellPushRoutes>());
    Platform::AutomationServer::AddCommand("push", &Platform::PushNotificationSdk::HandleAutomationCommand);

    std::string settingsError, memoriesError;
    // Both installs run before either result is looked at, so a failure in the settings screens
    // does not keep the memories screen from being built.
    const bool settings = Settings::InstallSettingsScreens(canvas, settingsError);
    const bool memories = Home::InstallMemoriesScreen(canvas, memoriesError);
    if (auto* options = Settings::GameOptionsScreen::instance.Get())
        if (!options->gameObject()->GetComponent<OptionsPanelWatch>())
            options->gameObject()->AddComponent<OptionsPanelWatch>();
    // Text already in the caller's string is kept; if both installs fail, the settings message
    // wins over the memories one.
    if (error.empty()) error = !settingsError.empty() ? settingsError : memoriesError;
    return settings && memories;
}

}  // namespace Quillora
