#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Quillora::Api::poco {

// Where an interstitial may follow when the player leaves a screen.
struct Interstitials {
    bool gameplay = false;
    bool freepa = false;
    bool showroom = false;
};

// The advert switches of a session. The server spells the master switch "intertistial";
// false forbids every interstitial whatever `interstitials` says.
struct Ads {
    bool intertistial = false;
    Interstitials interstitials;
    bool banner = false;
    bool native = false;
    bool rewardVideo = false;
};

void FromJson(const nlohmann::json& j, Interstitials& out);
void FromJson(const nlohmann::json& j, Ads& out);

}  // namespace Quillora::Api::poco
