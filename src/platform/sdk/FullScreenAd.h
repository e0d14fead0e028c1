#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/AdRequest.h"
#include "platform/sdk/RewardCallback.h"

namespace Platform {

// One advert of the stand-in SDK that covers the screen: loaded for a unit, shown once, then
// loaded again by the app. Load, IsLoaded, Show and Destroy are called on the main thread;
// every listener callback runs on the SDK's own thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Kind { Rewarded, Interstitial };

    struct Listener {
        std::function<void()> onLoaded;
        std::function<void(const std::string& message)> onFailedToLoad;
        std::function<void()> onOpening;
        // Rewarded videos only: the countdown ran out, the player earned the reward.
        std::function<void()> onRewarded;
        std::function<void()> onClosed;
    };

    explicit FullScreenAd(Kind kind) : kind_(kind) {}
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void SetListener(Listener listener);
    // Rewarded videos: the user id and custom data of the network's confirmation to the game
    // server (RewardCallback), sent before onRewarded. Kept until changed.
    void SetServerSideVerification(RewardCallback::Verification verification);
    void Load(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const { return loaded_.load(); }
    // Opens the advert panel over everything; false when nothing is loaded or no scene exists.
    bool Show();
    // No event is reported any more and the advert cannot be shown.
    void Destroy();
    bool IsDestroyed() const { return destroyed_.load(); }
    Kind kind() const { return kind_; }
    std::string LoadedUnit() const;

private:
    enum class Event { Loaded, Failed, Opening, Rewarded, Closed };
    // Runs the listener's callback on the SDK thread.
    void Emit(Event event, std::string message = {});

    const Kind kind_;
    mutable std::mutex mutex_;
    Listener listener_;
    RewardCallback::Verification verification_;
    std::string loadedUnit_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace Platform
