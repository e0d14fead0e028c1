#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/ConfigBig.h"
#include "app/LoginResponse.h"

namespace Quillora {

// Session state of the signed-in player and avatar, owned by the application root. The
// sign-in is persisted so that a returning player skips the title screen; the bearer token
// goes to the secret store, every other key to the ordinary preferences.
class GameData {
public:
    using HeaderMap = std::map<std::string, std::string>;

    // Stored keys of the persisted sign-in.
    static constexpr const char* KEY_AUTH_TOKEN = "_payload_auth_token";
    static constexpr const char* KEY_IS_GUEST = "_payload_is_guest";
    static constexpr const char* KEY_IS_EMAIL_CONFIRMED = "_payload_is_email_confirmed";
    static constexpr const char* KEY_AVATAR_ID = "_payload_avatarId";
    static constexpr const char* KEY_USER_ID = "_payload_getUserId";
    static constexpr const char* KEY_USERNAME = "_payload_username";
    static constexpr const char* KEY_EMAIL = "_payload_email";
    static constexpr const char* KEY_LANGUAGE_FILE_VERSION = "_payload_language_file_version";
    static constexpr const char* KEY_APP_CACHE_VERSION = "_payload_appCacheVersion";

    // Refreshes every energy read-out at once; installed by the home screen's energy panel.
    static inline std::function<void()> refreshEnergyPanels;
    // Replaces the sign-out call to the server (tests); unset, the request engine sends it.
    static inline std::function<void(const HeaderMap& authHeaders)> sendSignOutCall;

    // --- plain properties ---
    bool IsGuestUser = false;
    std::string AuthToken;
    int EnergyDaily = 0;
    int EnergyPremium = 0;
    int Coins = 0;
    std::string EmailId;
    int ChangePAPrice = 0;

    const std::string& Username() const { return username; }
    // Trims, stores under "_payload_username" and tags the push service.
    void SetUsername(std::string_view value);
    // The stored version of the language file, "0" before any was downloaded.
    std::string LanguageFileVersion();
    void SetLanguageFileVersion(std::string value);

    int GetAvatarId() const { return avatarId; }
    int GetUserId() const { return userId; }
    bool IsEmailConfirmed() const { return isEmailConfirmed; }
    const HeaderMap& buildAuthDict() const { return authTokenHeader; }

    void SetBigConfig(ConfigBig::RootObject root);
    const std::optional<ConfigBig::RootObject>& GetBigConfig() const { return bigConfig; }
    // The theme of the remote configuration, or none before it arrived or when it has none.
    const ConfigBig::Theme* GetTheme() const;

    void UpdateEnergyInfo(int energyDaily, int energyPremium, int coins);

    // The sign-in step shared by every sign-in path; false leaves the session unchanged.
    bool SetLoggedState(const LoginResponse::RootObject& response);
    void SaveToPersistency();
    // Reads the stored sign-in back, stopping at the first missing key; fields read before
    // it keep their new values. True when a non-zero avatar id was stored.
    bool IsUserPersisted();
    void LoadUserIfPersisted() { (void)IsUserPersisted(); }
    void ResetPersistentUser(bool notifyServer);
    bool IsUserLoggedIn() const { return !AuthToken.empty(); }

private:
    // In development mode a configured test token replaces the server's.
    std::string WithDevTokenOverride(std::string token) const;
    void BuildAuthHeader();

    HeaderMap authTokenHeader;
    bool isEmailConfirmed = false;
    int avatarId = 0;
    int userId = 0;
    std::string username;
    std::optional<ConfigBig::RootObject> bigConfig;
    std::string languageFileVersion;
};

}  // namespace Quillora
