#pragma once

#include <functional>
#include <string>

#include "app/AppEvent.h"

namespace Quillora {

// One rewarded video asked for by a reward of the free-energy screen. It attaches to both
// mediation events before the video is shown and detaches in whichever runs first, so a later,
// unrelated video never reaches this reward. A video watched to its end is first recorded
// with the server (the grant the video reward needs), then `onWatched` runs.
class RewardedVideoOffer {
public:
    // The server's name of each place.
    static constexpr const char* PLACEMENT_CALENDAR = "calendar";
    static constexpr const char* PLACEMENT_FREE_PA = "freepa";
    static constexpr const char* PLACEMENT_COINS = "coins";

    RewardedVideoOffer() = default;
    // A copy (a cloned screen) starts with no video of its own.
    RewardedVideoOffer(const RewardedVideoOffer&) {}
    RewardedVideoOffer& operator=(const RewardedVideoOffer&) = delete;
    ~RewardedVideoOffer() { Detach(); }

    // Shows the video; false (nothing attached) when none could start. `detail` names the place
    // in the analytics events "rewardVideo_start", "_completed" and "_closed".
    bool Start(const std::string& placement, const std::string& detail, std::function<void()> onWatched,
               std::function<void()> onClosed = nullptr);
    void Detach();
    bool IsWaiting() const { return watchedId_ != 0; }

private:
    void Watched();
    void Closed();

    std::string placement_;
    std::string detail_;
    std::function<void()> onWatched_;
    std::function<void()> onClosed_;
    AppEvent::Id watchedId_ = 0;
    AppEvent::Id closedId_ = 0;
};

}  // namespace Quillora
