#pragma once

#include "platform/sdk/FullScreenAd.h"

namespace Platform {

// The SDK's shared rewarded video: the reward is earned when the panel's countdown runs out;
// closing the panel before that closes the video without a reward.
class RewardedVideoAd : public FullScreenAd {
public:
    RewardedVideoAd() : FullScreenAd(Kind::Rewarded) {}
};

}  // namespace Platform
