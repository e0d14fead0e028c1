#pragma once

#include "home/HomeServices.h"

namespace Quillora::Home {

// The home services before any subsystem is installed: no curtain, rewards, rating prompt or
// destination screens; logout is the local sign-out the account's logout ends with; sharing
// and analytics are logged.
class DefaultHomeServices : public HomeServices {
public:
    static DefaultHomeServices& Shared();

    bool OpenChapterTitle(const std::vector<std::string>&) override { return false; }
    void LoadChestRewards() override {}
    bool HasRewardsToCollect() override { return false; }
    bool IsRatePromptOpen() override { return false; }
    void ShowRateUsOnDayBasis() override {}
    void Logout() override;
    void Share(const std::string& message) override;
    void TrackContentEvent(const std::string& name, const std::string& detail) override;
    CustomScreen* DestinationScreen(HomeDestination) override { return nullptr; }
};

}  // namespace Quillora::Home
