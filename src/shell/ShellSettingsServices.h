#pragma once

#include "settings/SettingsServices.h"

namespace Quillora {

// The settings screens' needs in this build: the account page, the social network's
// sign-out, the cross-promotion offer and the home's side panel.
class ShellSettingsServices : public Settings::SettingsServices {
public:
    void OpenAccountScreen() override;
    void SignOutSocialNetwork() override;
    void OnLanguagePopupClosedOnAccount() override;
    void DisplayPromoteDataIfEnabled() override;
    void UpdateLeftPanelState() override;
};

}  // namespace Quillora
