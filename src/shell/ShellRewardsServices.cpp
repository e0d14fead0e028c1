/*
 * Forwards the rewards screens' events to the analytics manager, turning cross-promotion event
 * names back into the enum it takes.
 */
#include "shell/ShellRewardsServices.h"

#include "telemetry/AnalyticsManager.h"

namespace Quillora {

ShellRewardsServices& ShellRewardsServices::Shared() {
    static ShellRewardsServices services;
    return services;
}

void ShellRewardsServices::TrackContentEvent(const std::string& name, const std::string& detail) {
    AnalyticsManager::Instance().TrackContentEvent(name, detail);
}

void ShellRewardsServices::TrackCrossPromoEvent(const std::string& name, const std::string& link) {
    // Only the exact name of the clicked event counts as a click; any other string is tracked as
    // shown.
    const auto kind = name == CrossPromoEventName(CrossPromoEvents::CrossPromoClicked)
                          ? CrossPromoEvents::CrossPromoClicked
                          : CrossPromoEvents::CrossPromoShown;
    AnalyticsManager::Instance().TrackCrossPromoEvent(kind, link);
}

}  // namespace Quillora
