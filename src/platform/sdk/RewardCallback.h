#pragma once

#include <string>

namespace Platform {

// The advert network's server-to-server confirmation of a rewarded video. When a video earns
// its reward the network calls the game server's callback address, before it tells the app:
//   GET <address>?avatar_id=A&placement=P&transaction_id=T&signature=S
// with S = hex(HMAC-SHA256(key, "avatar_id=A&placement=P&transaction_id=T")), A and P the
// user id and custom data the app gave the advert (its server-side verification), T a fresh
// random id. The key is shared with the game server and never built in:
//   environment  QUILLORA_ADS_CALLBACK_KEY   (wins over the preference)
//   preferences  "_ads_callback_key"
// Without a key no confirmation is sent, so the game server grants nothing. The address is
// the app's default (SetDefaultUrl), else QUILLORA_ADS_CALLBACK_URL / "_ads_callback_url".
class RewardCallback {
public:
    static constexpr const char* ENV_KEY = "QUILLORA_ADS_CALLBACK_KEY";
    static constexpr const char* PREF_KEY = "_ads_callback_key";
    static constexpr const char* ENV_URL = "QUILLORA_ADS_CALLBACK_URL";
    static constexpr const char* PREF_URL = "_ads_callback_url";
    static constexpr long TIMEOUT_SECONDS = 10;

    // What the app attaches to a rewarded advert before showing it.
    struct Verification {
        std::string userId;
        std::string customData;
    };
    // Read on the main thread when an advert is shown.
    struct Target {
        std::string url;
        std::string key;
        bool Usable() const { return !url.empty() && !key.empty(); }
    };

    static void SetDefaultUrl(const std::string& url);
    static Target CurrentTarget();

    // Sends the confirmation and waits for the answer (the SDK's thread only); true when the
    // server accepted it.
    static bool Report(const Target& target, const Verification& verification);
    // Hex HMAC-SHA256 of `message`; empty for an empty key.
    static std::string Sign(const std::string& key, const std::string& message);
};

}  // namespace Platform
