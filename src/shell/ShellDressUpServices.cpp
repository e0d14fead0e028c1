/*
 * Passes the dress-up screen's requests on to the shared managers and the home's side panel,
 * through one stateless instance created on first use. Each content event goes to both managers,
 * and a panel update is skipped while no side panel exists.
 */
#include "shell/ShellDressUpServices.h"

#include "account/FBManager.h"
#include "home/FeatureSwitches.h"
#include "home/LeftPanelScreen.h"
#include "telemetry/AnalyticsManager.h"

namespace Quillora {

ShellDressUpServices& ShellDressUpServices::Shared() {
    static ShellDressUpServices services;
    return services;
}

void ShellDressUpServices::TrackContentEvent(const std::string& name, const std::string& detail) {
    Social::FBManager::Instance().LogContentViewedEvent(name, detail);
    AnalyticsManager::Instance().TrackContentEvent(name, detail);
}

void ShellDressUpServices::UpdatePanelState() {
    if (auto* panel = Home::LeftPanelScreen::Instance.Get()) panel->UpdatePanelState();
}

bool ShellDressUpServices::IsCoinsEnabled() const { return Home::FeatureSwitches::IsCoinsEnabled(); }

}  // namespace Quillora
