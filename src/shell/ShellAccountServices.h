#pragma once

#include "account/AccountServices.h"
#include "shell/RewardsWiring.h"

namespace Quillora {

// What the account page reaches beside it: the language popup, the settings panel, the
// support screen and the cross-promotion offer after it closes.
class ShellAccountServices : public Account::AccountServices {
public:
    bool HasLanguageChooser() const override;
    void OpenLanguageChooser() override;
    bool HasSettings() const override;
    void OpenSettings() override;
    CustomScreen* SupportScreen() const override;
    void AfterAccountScreenClosed() override;
};

}  // namespace Quillora
