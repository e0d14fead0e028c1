#pragma once

#include <string>

#include "platform/sdk/FullScreenAd.h"

namespace Platform {

// One interstitial for one unit; the panel can be closed once its countdown ran out.
class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string unitId) : FullScreenAd(Kind::Interstitial), unitId_(std::move(unitId)) {}

    void Load(const AdRequest& request) { FullScreenAd::Load(request, unitId_); }
    const std::string& unitId() const { return unitId_; }

private:
    std::string unitId_;
};

}  // namespace Platform
