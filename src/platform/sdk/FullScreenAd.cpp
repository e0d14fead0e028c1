/*
 * Carries an advert from load to close: Load settles the outcome on the calling thread, Show opens
 * the panel, and both post their events to the SDK thread, where Emit calls the listener. The
 * posted jobs hold weak pointers, so a waiting event does not keep the advert alive. Atomic flags
 * hold the loaded and destroyed state, while mutex_ guards the listener, the verification data and
 * the unit name.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"

namespace Platform {

void FullScreenAd::SetListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void FullScreenAd::SetServerSideVerification(RewardCallback::Verification verification) {
    std::lock_guard lock(mutex_);
    verification_ = std::move(verification);
}

std::string FullScreenAd::LoadedUnit() const {
    std::lock_guard lock(mutex_);
    return loadedUnit_;
}

void FullScreenAd::Load(const AdRequest& request, const std::string& unitId) {
    if (destroyed_) return;
    auto& sdk = AdvertSdk::Instance();
    const bool rewarded = kind_ == Kind::Rewarded;
    sdk.RecordLoad({rewarded ? "rewarded" : "interstitial", unitId, request.Extra("npa")});
    // The outcome is decided now, from the settings in force when the game asked.
    AdvertSdk::Behaviour b = sdk.CurrentBehaviour();
    // Stays empty when the load is to succeed. The first match wins: an empty unit id is invalid
    // whatever the settings say, and a unit in failingUnits gets the internal error even when the
    // fill setting is NoFill.
    std::string failure;
    if (unitId.empty()) failure = "Invalid ad unit id";
    else if (b.failingUnits.count(unitId)) failure = AdvertSdk::ERROR_MESSAGE;
    else if (b.fill == AdvertSdk::Fill::NoFill) failure = AdvertSdk::NO_FILL_MESSAGE;
    else if (b.fill == AdvertSdk::Fill::Error) failure = AdvertSdk::ERROR_MESSAGE;

    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    sdk.PostToSdkThread([weak, unitId, failure] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (failure.empty()) {
            {
                // The unit name is stored before loaded_ is set, so Show, which tests loaded_
                // first, finds the name in place. The inner scope frees mutex_ before Emit locks
                // it again.
                std::lock_guard lock(self->mutex_);
                self->loadedUnit_ = unitId;
            }
            self->loaded_ = true;
            self->Emit(Event::Loaded);
        } else {
            self->Emit(Event::Failed, failure);
        }
    });
}

bool FullScreenAd::Show() {
    if (destroyed_ || !loaded_) return false;
    auto& sdk = AdvertSdk::Instance();
    const AdvertSdk::Behaviour b = sdk.CurrentBehaviour();
    const bool rewarded = kind_ == Kind::Rewarded;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    auto post = [weak](Event e) {
        AdvertSdk::Instance().PostToSdkThread([weak, e] {
            if (auto self = weak.lock()) self->Emit(e);
        });
    };
    RewardCallback::Verification verification;
    {
        // Copied as the advert is shown, so a later SetServerSideVerification does not change the
        // report for this showing.
        std::lock_guard lock(mutex_);
        verification = verification_;
    }
    // The network confirms the reward to the game server first, as the real ones do before the
    // app hears of it; the frames of a virtual clock wait for that call.
    auto confirmThenReward = [weak, target = RewardCallback::CurrentTarget(), verification] {
        // Begun here and not inside the job, so the work already counts while the job waits in the
        // SDK thread's queue. The matching EndBackgroundWork runs even if the advert is gone by
        // then.
        MainThreadQueue::Instance().BeginBackgroundWork();
        AdvertSdk::Instance().PostToSdkThread([weak, target, verification] {
            RewardCallback::Report(target, verification);
            if (auto self = weak.lock()) self->Emit(Event::Rewarded);
            MainThreadQueue::Instance().EndBackgroundWork();
        });
    };
    AdvertPanel* panel = AdvertPanel::Open(
        rewarded ? AdvertPanel::Mode::Rewarded : AdvertPanel::Mode::Interstitial, LoadedUnit(),
        rewarded ? b.rewardedSeconds : b.interstitialSeconds,
        [confirmThenReward, rewarded] {
            if (rewarded) confirmThenReward();
        },
        [post] { post(Event::Closed); });
    // Without a panel loaded_ stays set, so the same load can still be shown later. Once a panel
    // is open the load is used up, and Show returns false until another load succeeds.
    if (!panel) return false;
    loaded_ = false;
    post(Event::Opening);
    return true;
}

void FullScreenAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    std::lock_guard lock(mutex_);
    listener_ = {};
}

void FullScreenAd::Emit(Event event, std::string message) {
    // The callbacks run from a copy with mutex_ released, so a listener may itself call
    // SetListener or Destroy without a deadlock.
    Listener l;
    {
        std::lock_guard lock(mutex_);
        l = listener_;
    }
    if (destroyed_) return;
    switch (event) {
        case Event::Loaded:
            if (l.onLoaded) l.onLoaded();
            break;
        case Event::Failed:
            if (l.onFailedToLoad) l.onFailedToLoad(message);
            break;
        case Event::Opening:
            if (l.onOpening) l.onOpening();
            break;
        case Event::Rewarded:
            if (l.onRewarded) l.onRewarded();
            break;
        case Event::Closed:
            if (l.onClosed) l.onClosed();
            break;
    }
}

}  // namespace Platform
