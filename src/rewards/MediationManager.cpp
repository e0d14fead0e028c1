/*
 * Keeps adverts loaded and shows them on request. Init stores the configured units, installs the
 * rewarded listener and starts the first interstitial load; until it has stored them, load
 * requests return at once. Both kinds of advert use the same walk: a failed load moves a placement
 * counter on to the next configured unit, up to Low, and a successful load puts it back to High.
 * The rewarded video is a single object held by the SDK with one listener, while an interstitial
 * is created anew for each attempt. SDK callbacks reach this state only through OnMain.
 */
#include "rewards/MediationManager.h"

#include "app/Config.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/InfoPanel.h"
#include "app/ManagerObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedVideoAd.h"

namespace Quillora {

namespace {

// Kept apart from Instance() so that Exists() and OnDestroy() can look at the handle without
// creating a manager.
Platform::Handle<MediationManager>& InstanceHandle() {
    static Platform::Handle<MediationManager> h;
    return h;
}

// Every SDK callback comes from the SDK's thread; this puts the work on the main thread and
// drops it when the manager is gone by then.
void OnMain(Platform::Handle<MediationManager> self, std::function<void(MediationManager&)> work) {
    GameManager::ExecuteOnMainThread().Post([self, work = std::move(work)] {
        if (self) work(*self.Get());
    });
}

// Relies on the enum values being consecutive: Medium (1) gives Current (2). There is no check at
// the end, so callers must stop at Low, as both failure handlers do.
PlacementPriority Next(PlacementPriority p) { return static_cast<PlacementPriority>(static_cast<int>(p) + 1); }

}  // namespace

MediationManager& MediationManager::Instance() { return Helpers::FindOrCreateManager(InstanceHandle(), OBJECT_NAME); }

bool MediationManager::Exists() { return static_cast<bool>(InstanceHandle()); }

// The flag is set before the data is checked, so a call with nullptr also uses up the one
// initialisation. mediationData then stays empty, which makes the unit lookups return empty
// strings and the load requests do nothing.
void MediationManager::Init(const ConfigBig::Mediation* data) {
    if (IsInitialized) return;
    IsInitialized = true;
    if (!data) {
        if (UI::InfoPanel::instance) UI::InfoPanel::instance->ShowErrorMessage(NO_DATA_MESSAGE);
        Platform::LogWarning(NO_DATA_MESSAGE);
        return;
    }
    euConsent = false;
    mediationData = *data;
    Platform::AdvertSdk::Instance().Initialize(data->admob.android.appId);
    // Only the listener is set up here; the first rewarded load has to be requested separately
    // through RequestRewardedVideoLoad().
    SubscribeRewardedEvents();
    // No screen ever starts the first interstitial load, so without this one no interstitial
    // would ever show; like the rewarded video, the chain starts at its top unit.
    currentInterstitialPlacement = PlacementPriority::High;
    // Must come after mediationData is filled: without it the unit would be empty and the request
    // would return early.
    RequestInterstitialLoad(InterstitialUnitFor(PlacementPriority::High));
}

// The callbacks hold a handle instead of a raw pointer, because they can arrive after this
// component has been destroyed.
void MediationManager::SubscribeRewardedEvents() {
    Platform::Handle<MediationManager> self(this);
    Platform::FullScreenAd::Listener l;
    l.onLoaded = [self] {
        OnMain(self, [](MediationManager& m) { m.currentRewardPlacement = PlacementPriority::High; });
    };
    l.onFailedToLoad = [self](const std::string& message) {
        // The message is captured by value, since the SDK's reference need not outlive the
        // callback and the work runs later.
        OnMain(self, [message](MediationManager& m) {
            Platform::LogInfo("rewarded video failed to load: " + message);
            m.OnRewardedLoadFailed();
        });
    };
    l.onRewarded = [self] {
        OnMain(self, [](MediationManager& m) {
            m.OnRewardedVideoWatchedCompletely.Raise();
            m.RequestRewardedVideoLoad();
        });
    };
    // Asks for the next video just as onRewarded does; if one is already loaded by then, the
    // request only resets the counter.
    l.onClosed = [self] {
        OnMain(self, [](MediationManager& m) {
            m.OnRewardedVideoClosed.Raise();
            m.RequestRewardedVideoLoad();
        });
    };
    Platform::AdvertSdk::Instance().RewardedVideo().SetListener(std::move(l));
}

Platform::AdRequest MediationManager::BuildRequest() const {
    Platform::AdRequest r;
    r.AddExtra("npa", euConsent ? "1" : "0");
    return r;
}

// An empty result means no configuration or no unit at this position; OnRewardedLoadFailed skips
// such positions.
std::string MediationManager::RewardedUnitFor(PlacementPriority p) const {
    if (!mediationData) return {};
    const auto& ids = mediationData->admob.android;
    switch (p) {
        case PlacementPriority::High:
            return ids.rewardVideo_top;
        case PlacementPriority::Medium:
            return ids.rewardVideo_medium;
        case PlacementPriority::Current:
            return ids.rewardVideo;
        case PlacementPriority::Low:
            return ids.rewardVideo_low;
    }
    return {};
}

std::string MediationManager::InterstitialUnitFor(PlacementPriority p) const {
    if (!mediationData) return {};
    const auto& ids = mediationData->admob.android;
    switch (p) {
        case PlacementPriority::High:
            return ids.interstitial_top;
        case PlacementPriority::Medium:
            return ids.interstitial_medium;
        case PlacementPriority::Current:
            return ids.interstitial;
        case PlacementPriority::Low:
            return ids.interstitial_low;
    }
    return {};
}

void MediationManager::RequestRewardedVideoLoad() {
    // A new chain: after an exhausted one the counter sits at Low, which would stop the walk
    // after the top unit alone.
    currentRewardPlacement = PlacementPriority::High;
    RequestRewardedVideoLoad(RewardedUnitFor(PlacementPriority::High));
}

// Leaves the placement counter alone, so the failure handler can call it for a unit in the middle
// of the chain. In dev mode the id is ignored, and each step of the chain asks for the same test
// unit.
void MediationManager::RequestRewardedVideoLoad(const std::string& id) {
    if (!mediationData) return;
    auto& video = Platform::AdvertSdk::Instance().RewardedVideo();
    if (video.IsLoaded()) return;
    const std::string unit = Config::IS_DEV_MODE() ? Platform::AdvertSdk::TEST_REWARDED_UNIT : id;
    video.Load(BuildRequest(), unit);
}

// Moves on to the next unit that has an id. For example, if High fails and Medium is empty, the
// loop passes Medium (1) and requests Current (2). Once Low has failed the loop no longer runs,
// and the chain rests until RequestRewardedVideoLoad() starts a new one.
void MediationManager::OnRewardedLoadFailed() {
    while (currentRewardPlacement != PlacementPriority::Low) {
        currentRewardPlacement = Next(currentRewardPlacement);
        const std::string id = RewardedUnitFor(currentRewardPlacement);
        if (!id.empty()) {
            RequestRewardedVideoLoad(id);
            return;
        }
    }
}

bool MediationManager::IsRewardedVideoAvailable() const {
    return mediationData && Platform::AdvertSdk::Instance().RewardedVideo().IsLoaded();
}

// Returns false when no video is loaded or the SDK refuses to show it. The verification data has
// to be set before Show: avatar 42 with placement "coins" sends "42" and "coins", and an unknown
// avatar (id 0) sends an empty user id.
bool MediationManager::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) return false;
    auto& video = Platform::AdvertSdk::Instance().RewardedVideo();
    const auto* gm = GameManager::Instance.Get();
    const int avatarId = gm && gm->gameData ? gm->gameData->GetAvatarId() : 0;
    video.SetServerSideVerification({avatarId > 0 ? std::to_string(avatarId) : std::string(), placement});
    return video.Show();
}

// Keeps an interstitial that is already loaded; one that is still loading or has failed is
// destroyed and replaced. The counter is not touched here, so whoever starts a new chain must set
// it to High first.
void MediationManager::RequestInterstitialLoad(const std::string& id) {
    if (!mediationData) return;
    if (currentInterstitial_ && currentInterstitial_->IsLoaded()) return;
    DestroyCurrentInterstitial();
    const std::string unit = Config::IS_DEV_MODE() ? Platform::AdvertSdk::TEST_INTERSTITIAL_UNIT : id;
    auto ad = Platform::AdvertSdk::Instance().CreateInterstitial(unit);
    // Weak, because the ad holds this listener: a shared pointer captured in it would keep the ad
    // alive through its own callback.
    std::weak_ptr<Platform::InterstitialAd> weak = ad;
    Platform::Handle<MediationManager> self(this);
    Platform::FullScreenAd::Listener l;
    l.onFailedToLoad = [self, weak](const std::string& message) {
        OnMain(self, [weak, message](MediationManager& m) {
            Platform::LogInfo("interstitial failed to load: " + message);
            if (auto failed = weak.lock()) m.OnInterstitialLoadFailed(failed);
        });
    };
    l.onLoaded = [self] {
        OnMain(self, [](MediationManager& m) { m.currentInterstitialPlacement = PlacementPriority::High; });
    };
    l.onOpening = [self] {
        OnMain(self, [](MediationManager&) {
            if (GameManager::Instance) GameManager::Instance->HideInterstitialLoadingPanel();
        });
    };
    l.onClosed = [self] {
        OnMain(self, [](MediationManager& m) {
            if (GameManager::Instance) GameManager::Instance->HideInterstitialLoadingPanel();
            // The next place that offers one finds it ready.
            m.currentInterstitialPlacement = PlacementPriority::High;
            m.RequestInterstitialLoad(m.InterstitialUnitFor(PlacementPriority::High));
        });
    };
    // The listener and currentInterstitial_ are in place before Load, so a failure can be matched
    // against the current ad however early it is reported.
    ad->SetListener(std::move(l));
    currentInterstitial_ = ad;
    ad->Load(BuildRequest());
}

void MediationManager::OnInterstitialLoadFailed(const std::shared_ptr<Platform::InterstitialAd>& failed) {
    // A failure of an interstitial that was already replaced says nothing about the current one.
    if (failed != currentInterstitial_) return;
    // Same walk as for the rewarded video. RequestInterstitialLoad destroys the failed ad, which
    // stays valid here because the caller's lock holds a reference of its own.
    while (currentInterstitialPlacement != PlacementPriority::Low) {
        currentInterstitialPlacement = Next(currentInterstitialPlacement);
        const std::string id = InterstitialUnitFor(currentInterstitialPlacement);
        if (!id.empty()) {
            RequestInterstitialLoad(id);
            return;
        }
    }
}

bool MediationManager::IsInterstitialLoaded() const { return currentInterstitial_ && currentInterstitial_->IsLoaded(); }

// The session switch blocks only when session data exists and turns interstitials off; with no
// manager or no session data the advert may still be shown.
bool MediationManager::ShowInterstitial() {
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->GetSessionAdsData() && !gm->GetSessionAdsData()->intertistial) return false;
    if (!IsInterstitialLoaded()) return false;
    if (gm) gm->ShowInterstitialLoadingPanel();
    // After a successful Show the loading panel is taken down by onOpening or onClosed; after a
    // refused one it is hidden right here.
    if (currentInterstitial_->Show()) return true;
    if (gm) gm->HideInterstitialLoadingPanel();
    return false;
}

// Does nothing when there is no interstitial, so OnDisable followed by OnDestroy is fine.
void MediationManager::DestroyCurrentInterstitial() {
    if (currentInterstitial_) currentInterstitial_->Destroy();
    currentInterstitial_.reset();
}

void MediationManager::OnDisable() { DestroyCurrentInterstitial(); }

// Only the registered instance clears the handle and the rewarded listener; another copy being
// destroyed must not cut off the live one. The listener is replaced with an empty one because the
// rewarded video outlives this component.
void MediationManager::OnDestroy() {
    DestroyCurrentInterstitial();
    if (InstanceHandle().Get() == this) {
        InstanceHandle().Reset();
        Platform::AdvertSdk::Instance().RewardedVideo().SetListener({});
    }
}

}  // namespace Quillora
