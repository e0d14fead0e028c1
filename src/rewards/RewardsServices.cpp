/*
 * Holds the single services object that the rewards code calls through, with a default that only
 * logs.
 */
#include "rewards/RewardsServices.h"

#include "platform/core/Log.h"

namespace Quillora {

namespace {
// Get and Install share this one pointer; as a function-local static it exists before its first
// use, whatever the static initialization order.
RewardsServices*& Installed() {
    static RewardsServices* installed = nullptr;
    return installed;
}
}  // namespace

void RewardsServices::TrackContentEvent(const std::string& name, const std::string& detail) {
    Platform::LogInfo("analytics: " + name + " (" + detail + ")");
}

void RewardsServices::TrackCrossPromoEvent(const std::string& name, const std::string& link) {
    Platform::LogInfo("analytics: " + name + " " + link);
}

RewardsServices& RewardsServices::Get() {
    static RewardsServices fallback;
    return Installed() ? *Installed() : fallback;
}

void RewardsServices::Install(RewardsServices* services) { Installed() = services; }

}  // namespace Quillora
