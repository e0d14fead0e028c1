#pragma once

#include "rewards/RewardsServices.h"

namespace Quillora {

// The rewards screens' analytics go to the analytics manager (the social network's content
// views and the game-analytics design events).
class ShellRewardsServices : public RewardsServices {
public:
    static ShellRewardsServices& Shared();

    void TrackContentEvent(const std::string& name, const std::string& detail) override;
    void TrackCrossPromoEvent(const std::string& name, const std::string& link) override;
};

}  // namespace Quillora
