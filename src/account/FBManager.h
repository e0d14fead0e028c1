#pragma once

#include <string>

#include "account/Listeners.h"
#include "platform/core/Component.h"

namespace Quillora::Social {

// The game's side of the social network: initialisation, sign-in with read permissions and
// the profile it yields, sign-out, feed sharing and one app event. Lives on "_FBManager" from
// its first use. The SDK underneath is our stand-in (Platform::SocialLoginSdk), whose access
// token is signed by our identity provider; a real SDK would replace it call for call.
class FBManager : public Platform::ComponentT<FBManager> {
public:
    static constexpr const char* OBJECT_NAME = "_FBManager";
    static constexpr int ERROR_NO_RESULT = 1;
    static constexpr int ERROR_EMAIL = 2;
    static constexpr int ERROR_FB_ID = 3;
    static constexpr int ERROR_USERNAME = 4;
    static constexpr int ERROR_USER_CANCELLED = 5;
    static constexpr int ERROR_UNKNOWN = 6;
    static constexpr const char* PROFILE_QUERY = "/me?fields=first_name,last_name,email";

    static inline Platform::Handle<FBManager> instance;
    static FBManager& Instance();

    Listeners<bool> OnFacebookInitialized;
    // access token, social id, e-mail, user name
    Listeners<const std::string&, const std::string&, const std::string&, const std::string&> OnFacebookProfileLoaded;
    Listeners<int> OnFacebookProfileError;

    std::string accToken;
    std::string fbEmail;
    std::string fbUsername;
    std::string fbId;

    void Init();
    bool IsLoggedIn() const;
    void LoginWithReadPerm();
    void LogoutUser();
    void ShareLink(const std::string& caption);
    void ShareScreenshot(const std::string& caption, const std::string& url);
    void LogContentViewedEvent(const std::string& content, const std::string& description);

    // The profile answer of the network, as the SDK hands it over (public for tests).
    void HandleProfile(bool noResult, bool cancelled, const std::string& error, const std::string& raw);

    void OnDestroy() override;

private:
    void InitCallback();
    void OnHideUnity(bool isGameShown);
    void RequestProfile();
};

}  // namespace Quillora::Social
