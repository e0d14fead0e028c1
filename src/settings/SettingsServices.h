#pragma once

#include <memory>

namespace Quillora::Settings {

// What the settings, language, support and help screens reach in other subsystems. The
// composition root installs one implementation; until then each call is logged and
// skipped (tests install a recorder).
class SettingsServices {
public:
    virtual ~SettingsServices() = default;
    // The account screen (pushed over the current screen).
    virtual void OpenAccountScreen() = 0;
    // The social network's sign-out.
    virtual void SignOutSocialNetwork() = 0;
    // The account screen's own reaction to the language popup closing, if it exists.
    virtual void OnLanguagePopupClosedOnAccount() = 0;
    // The cross-promotion offer after leaving a chapter or the gallery.
    virtual void DisplayPromoteDataIfEnabled() = 0;
    // The navigation panel's refresher.
    virtual void UpdateLeftPanelState() = 0;

    static void Install(std::shared_ptr<SettingsServices> services);
    static bool Installed();
    // The installed services, or a stand-in that logs each call.
    static SettingsServices& Get();
};

}  // namespace Quillora::Settings
