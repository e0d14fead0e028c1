#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/SdkWorker.h"

namespace Platform {

// Stand-in for a social network's sign-in SDK. Signing in shows the network's consent sheet
// (SdkDialogPanel); after the player agrees, the SDK's thread asks our identity provider
// (IdentityProvider) for an access token that vouches for the profile. The profile request
// ("/me?fields=...") is answered from the SDK's thread as raw JSON. Every callback arrives on
// the game's main thread, through the main-thread queue.
//
// The player the network knows is a setting:
//   environment  QUILLORA_SOCIAL_PROFILE="First|Last|e-mail"  (wins over the preference;
//                an empty part leaves that member out of the profile)
//   preference   "_social_standin_profile", same form
//   default      "Ann|Lee|ann.lee@social.example"
// and the network's id of that player is made once and kept ("_social_standin_subject").
class SocialLoginSdk {
public:
    static constexpr const char* ENV_PROFILE = "QUILLORA_SOCIAL_PROFILE";
    static constexpr const char* PREF_PROFILE = "_social_standin_profile";
    static constexpr const char* PREF_SUBJECT = "_social_standin_subject";
    static constexpr const char* NETWORK_NAME = "Social network (stand-in)";

    struct Account {
        std::string subject;
        std::string firstName;
        std::string lastName;
        std::string email;
    };
    struct LoginResult {
        bool cancelled = false;
        std::string error;
        std::string accessToken;  // set when signed in
        std::string raw;          // the result as the SDK logs it
    };
    struct GraphResult {
        bool cancelled = false;
        std::string error;
        std::string raw;  // the JSON text of the answer
    };

    static SocialLoginSdk& Instance();

    // `onInitComplete` runs on the main thread; `onVisibility(false)` while the SDK's own
    // sheet covers the game, `(true)` when the game shows again.
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onVisibility);
    bool IsInitialized() const;
    bool IsLoggedIn() const;
    std::string AccessToken() const;
    void ActivateApp();
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> done);
    void GraphRequest(const std::string& query, std::function<void(const GraphResult&)> done);
    void LogOut();
    void LogAppEvent(const std::string& name, float value,
                     const std::vector<std::pair<std::string, std::string>>& parameters);

    Account CurrentAccount() const;
    std::vector<std::string> AppEvents() const;
    SdkWorker& Worker() { return worker_; }
    // Back to a fresh SDK: not initialised, signed out, no events.
    void Reset();

private:
    void FinishLogin(bool accepted, std::vector<std::string> permissions, std::function<void(const LoginResult&)> done);

    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::string token_;
    std::vector<std::string> granted_;
    std::vector<std::string> events_;
    std::function<void(bool)> onVisibility_;
    SdkWorker worker_;
};

}  // namespace Platform
