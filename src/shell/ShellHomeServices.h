#pragma once

#include "home/DefaultHomeServices.h"

namespace Quillora {

// The home services of this build: a started chapter hands over to the chapter title
// curtain, the navigation's dress-up entry opens the shop, and sign-out, sharing, analytics
// and the account page go through the accounts.
class ShellHomeServices : public Home::DefaultHomeServices {
public:
    static ShellHomeServices& Shared();

    bool OpenChapterTitle(const std::vector<std::string>& parameters) override;
    // Accounts.
    void Logout() override;
    void Share(const std::string& message) override;
    void TrackContentEvent(const std::string& name, const std::string& detail) override;
    CustomScreen* DestinationScreen(Home::HomeDestination destination) override;
    // Rewards.
    void LoadChestRewards() override;
    bool HasRewardsToCollect() override;
    // The rating prompt, and the settings and language panels: the hub ignores its buttons and
    // the Back key under any of them.
    bool IsRatePromptOpen() override;
    void ShowRateUsOnDayBasis() override;
};

}  // namespace Quillora
