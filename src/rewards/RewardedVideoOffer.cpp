/*
 * Shows one rewarded video and turns its outcome into one of two callbacks. Start subscribes to
 * the watched and closed events, and whichever fires first drops both subscriptions. A full watch
 * is posted to the server, and the reward callback waits for an accepted reply; an early close
 * goes straight to the closed callback.
 */
#include "rewards/RewardedVideoOffer.h"

#include <memory>

#include "app/GameData.h"
#include "app/GameManager.h"
#include "net/BaseRootObject.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "rewards/MediationManager.h"
#include "rewards/RewardReplies.h"
#include "rewards/RewardsServices.h"

namespace Quillora {

bool RewardedVideoOffer::Start(const std::string& placement, const std::string& detail, std::function<void()> onWatched,
                               std::function<void()> onClosed) {
    // Starting again replaces a pending offer: without this, the old subscriptions would stay
    // attached once their ids are overwritten.
    Detach();
    placement_ = placement;
    detail_ = detail;
    onWatched_ = std::move(onWatched);
    onClosed_ = std::move(onClosed);
    auto& mediation = MediationManager::Instance();
    watchedId_ = mediation.OnRewardedVideoWatchedCompletely.Subscribe([this] { Watched(); });
    closedId_ = mediation.OnRewardedVideoClosed.Subscribe([this] { Closed(); });
    // Subscribing comes first so that an event raised during this call is not missed.
    if (!mediation.ShowRewardedVideo(placement_)) {
        Detach();
        return false;
    }
    RewardsServices::Get().TrackContentEvent("rewardVideo_start", detail_);
    return true;
}

// Safe to repeat, since an id of 0 means not subscribed.
void RewardedVideoOffer::Detach() {
    if (MediationManager::Exists()) {
        auto& mediation = MediationManager::Instance();
        if (watchedId_) mediation.OnRewardedVideoWatchedCompletely.Unsubscribe(watchedId_);
        if (closedId_) mediation.OnRewardedVideoClosed.Unsubscribe(closedId_);
    }
    watchedId_ = closedId_ = 0;
}

void RewardedVideoOffer::Watched() {
    // Detaching first means the close that follows a full watch no longer reaches Closed, so
    // onClosed_ is skipped for it.
    Detach();
    RewardsServices::Get().TrackContentEvent("rewardVideo_completed", detail_);
    // The placement is joined with "&" and not escaped, giving for example "&placement=calendar",
    // so the address must already carry a query.
    auto request = std::make_shared<Api::CSRequestHelper>(
        Api::RestApi::getAPI_openDailyRewardVideoWatched() + "&placement=" + placement_, "POST");
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    // One key over every attempt: a retried grant is not granted twice.
    request->MakeIdempotent();
    // The reward is claimed only once the server holds the grant; the callback may come after
    // this offer is gone, so it keeps its own copy of what to run.
    auto then = onWatched_;
    Api::ClientServerManager::SendServerCall<Api::BaseRootObject>(
        request, std::function<void(const Api::BaseRootObject&)>([then](const Api::BaseRootObject& r) {
            RewardReplies::HideLoading();
            // A rejected reply ends here and the reward callback does not run.
            if (!RewardReplies::Accept(r, "RecordRewardedVideo")) return;
            if (then) then();
        }),
        true, false);
}

void RewardedVideoOffer::Closed() {
    Detach();
    RewardsServices::Get().TrackContentEvent("rewardVideo_closed", detail_);
    if (onClosed_) onClosed_();
}

}  // namespace Quillora
