#pragma once

#include "account/AccountServices.h"
#include "shell/RewardsWiring.h"

namespace Quillora {

// What the account page needs from subsystems merged later: the language chooser, the settings
// panel, the support screen and the cross-promotion. Each keeps the default until its subsystem
// arrives, and the account page hides the control that would lead to it.
class ShellAccountServices : public Account::AccountServices {
public:
    void AfterAccountScreenClosed() override { RewardsWiring::RefreshPromotion(); }
};

}  // namespace Quillora
