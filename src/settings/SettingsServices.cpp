/*
 * Holds the one installed service object and hands out a fallback while there is none, so callers
 * need no null check.
 */
#include "settings/SettingsServices.h"

#include "platform/core/Log.h"

namespace Quillora::Settings {

namespace {

class Unwired : public SettingsServices {
public:
    void OpenAccountScreen() override { Platform::LogWarning("settings: no account screen is installed"); }
    void SignOutSocialNetwork() override { Platform::LogInfo("settings: no social network is installed"); }
    // The last three calls are skipped without a log line.
    void OnLanguagePopupClosedOnAccount() override {}
    void DisplayPromoteDataIfEnabled() override {}
    void UpdateLeftPanelState() override {}
};

std::shared_ptr<SettingsServices>& installed() {
    // Built on first use, so Install works even during static initialisation.
    static std::shared_ptr<SettingsServices> s;
    return s;
}

}  // namespace

void SettingsServices::Install(std::shared_ptr<SettingsServices> services) { installed() = std::move(services); }

bool SettingsServices::Installed() { return static_cast<bool>(installed()); }

SettingsServices& SettingsServices::Get() {
    static Unwired unwired;
    // Fetch it anew for each use: a later Install may destroy the object behind an older
    // reference.
    return installed() ? *installed() : unwired;
}

}  // namespace Quillora::Settings
