#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppEvent.h"
#include "app/ConfigBig.h"
#include "platform/core/Component.h"
#include "rewards/PlacementPriority.h"

namespace Platform {
class InterstitialAd;
class FullScreenAd;
struct AdRequest;
}  // namespace Platform

namespace Quillora {

// The game's one door to the advert SDK. It keeps one rewarded video loaded, walking down the
// configured units (top, medium, plain, low) when a load fails; shows it when a screen asks and
// tells that screen whether it was watched to the end or closed early; shows interstitials
// behind the root's loading panel; and obeys the session's advert switches.
//
// The SDK reports every event on its own thread. Each handler here only posts its work to
// GameManager::ExecuteOnMainThread(), so the placement counters, the subscribers of the two
// rewarded events and the loading panel are only ever touched on the main thread.
class MediationManager : public Platform::ComponentT<MediationManager> {
public:
    static constexpr const char* OBJECT_NAME = "_MediationManager";
    static constexpr const char* NO_DATA_MESSAGE = "Ad Keys Data in ConfigBig is NULL!!!";

    // Created on first use under OBJECT_NAME in the current scene, kept for the run.
    static MediationManager& Instance();
    static bool Exists();

    AppEvent OnRewardedVideoWatchedCompletely;
    AppEvent OnRewardedVideoClosed;

    bool euConsent = false;
    std::optional<ConfigBig::Mediation> mediationData;
    bool IsInitialized = false;
    PlacementPriority currentInterstitialPlacement = PlacementPriority::High;
    PlacementPriority currentRewardPlacement = PlacementPriority::High;

    // Once per run, even when it fails; nullptr means the configuration had no mediation block.
    void Init(const ConfigBig::Mediation* data);

    // A fresh chain from the top rewarded unit.
    void RequestRewardedVideoLoad();
    void RequestRewardedVideoLoad(const std::string& id);
    bool IsRewardedVideoAvailable() const;
    // `placement` is what the reward is for ("dressup", "calendar", "freepa", "coins"): the advert
    // network confirms the video to the game server for the current avatar and that placement.
    bool ShowRewardedVideo(const std::string& placement = {});

    // Kept for the start-up call; the first interstitial is loaded by Init (see the .cpp).
    void RequestInterstitialLoad() {}
    void RequestInterstitialLoad(const std::string& id);
    bool IsInterstitialLoaded() const;
    bool ShowInterstitial();

    // The unit of each position of the chains (empty when not configured).
    std::string RewardedUnitFor(PlacementPriority p) const;
    std::string InterstitialUnitFor(PlacementPriority p) const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::AdRequest BuildRequest() const;
    void SubscribeRewardedEvents();
    // Both run on the main thread, from the queued SDK events.
    void OnRewardedLoadFailed();
    void OnInterstitialLoadFailed(const std::shared_ptr<Platform::InterstitialAd>& failed);
    void DestroyCurrentInterstitial();

    std::shared_ptr<Platform::InterstitialAd> currentInterstitial_;
};

}  // namespace Quillora
