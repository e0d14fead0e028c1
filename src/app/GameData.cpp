/*
 * Holds the player's session and moves it between the server's answer, memory and storage.
 * SetLoggedState takes a sign-in answer, fills the fields and saves them through
 * SaveToPersistency; IsUserPersisted reads the same keys back at a later start;
 * ResetPersistentUser deletes them. On both ways in, the token passes through WithDevTokenOverride
 * and then BuildAuthHeader, so the header matches AuthToken. The remote configuration is kept here
 * too, and serves GetTheme.
 */
#include "app/GameData.h"

#include "app/Config.h"
#include "app/GameManager.h"
#include "app/InfoPanel.h"
#include "app/PushTags.h"
#include "app/TextTrim.h"
#include "net/BaseRootObject.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SecretStore.h"

namespace Quillora {

namespace {

Platform::Preferences& Prefs() { return Platform::Preferences::Instance(); }
Platform::SecretStore& Secrets() { return Platform::SecretStore::Instance(); }

// Development messages go to the developer panel, which shows nothing outside development mode.
void DevMessage(const std::string& text) {
    if (UI::InfoPanel::instance) UI::InfoPanel::instance->ShowErrorMessage(text);
}

// Tells the server the session is over; the local sign-out does not wait for the answer.
void SendSignOutToServer(const GameData::HeaderMap& authHeaders) {
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::getAPI_deleteAuth_Logout(), "DELETE");
    request->Headers = authHeaders;
    // The callbacks capture nothing from GameData, so a late answer does not depend on the session
    // object. An answer other than "success" is only reported, and only if a game manager still
    // exists.
    Api::ClientServerManager::SendServerCall(
        request,
        [](const std::string& text) {
            Api::BaseRootObject response;
            Api::ClientServerManager::ParseResponse(text, response);
            if (response.status != "success" && GameManager::Instance)
                GameManager::Instance->Response_ShowErrors("getAPI_deleteAuth_Logout", response, false);
        },
        true, false);
}

}  // namespace

void GameData::SetUsername(std::string_view value) {
    // Trimming comes first, so memory, preferences and the push tag all get the same text.
    username = Helpers::TrimWhiteSpace(value);
    Prefs().SetString(KEY_USERNAME, username);
    PushTags::AddTag("username", username);
}

std::string GameData::LanguageFileVersion() {
    // Reads the preference on each call and refreshes the member from it; the stored value wins
    // over the one in memory.
    languageFileVersion = Prefs().GetString(KEY_LANGUAGE_FILE_VERSION, "0");
    return languageFileVersion;
}

void GameData::SetLanguageFileVersion(std::string value) {
    languageFileVersion = std::move(value);
    Prefs().SetString(KEY_LANGUAGE_FILE_VERSION, languageFileVersion);
}

void GameData::SetBigConfig(ConfigBig::RootObject root) {
    bigConfig = std::move(root);
    const std::string& version = bigConfig->payload.game.appCacheVersion;
    // A configuration without a version leaves the previously stored one in place.
    if (!version.empty()) Prefs().SetString(KEY_APP_CACHE_VERSION, version);
}

const ConfigBig::Theme* GameData::GetTheme() const {
    if (!bigConfig || !bigConfig->payload.ui.theme) return nullptr;
    // Points into bigConfig, so it must not be kept across a SetBigConfig call; copy the theme to
    // hold on to it.
    return &*bigConfig->payload.ui.theme;
}

void GameData::UpdateEnergyInfo(int energyDaily, int energyPremium, int coins) {
    EnergyDaily = energyDaily;
    EnergyPremium = energyPremium;
    Coins = coins;
    // Runs after all three values are set, so the panels never read a mix of old and new.
    if (refreshEnergyPanels) refreshEnergyPanels();
}

std::string GameData::WithDevTokenOverride(std::string token) const {
    // An empty test token counts as not configured and the given token passes through.
    if (Config::IS_DEV_MODE()) {
        std::string test = Config::GetConfigString("test_auth_token");
        if (!test.empty()) return test;
    }
    return token;
}

void GameData::BuildAuthHeader() { authTokenHeader = HeaderMap{{"Authorization", "Bearer " + AuthToken}}; }

bool GameData::SetLoggedState(const LoginResponse::RootObject& response) {
    // The three refusals come before any assignment, so an expired session, a forced logout or a
    // reported error changes no field. Only the first error's text is shown.
    if (response.session && response.session->expired) {
        DevMessage("Session is expired!!!");
        return false;
    }
    if (response.failback.logout) {
        DevMessage("Session is logged out!!!");
        return false;
    }
    if (!response.errors.empty()) {
        DevMessage("Error occured while authing!!!\n" + response.errors.front());
        return false;
    }
    const auto& payload = response.payload;
    AuthToken = WithDevTokenOverride(payload.token);
    if (payload.user) userId = payload.user->id;
    // Must follow the AuthToken assignment, because the header is composed from that member.
    BuildAuthHeader();
    if (payload.user) {
        IsGuestUser = payload.user->guest;
        isEmailConfirmed = payload.user->state == 1;
        SetUsername(payload.user->username);
        EmailId = payload.user->email;
    } else {
        IsGuestUser = false;
        isEmailConfirmed = false;
        SetUsername("");
        EmailId.clear();
    }
    // An avatar id of 0 counts as no avatar. Only an answer with a real avatar is saved to storage
    // and returns true.
    if (response.session && response.session->avatar && response.session->avatar->id != 0) {
        avatarId = response.session->avatar->id;
        SaveToPersistency();
        return true;
    }
    Platform::LogError("Avatar from server is NULL!!!");
    DevMessage("Avatar from server is NULL!!!");
    return false;
}

void GameData::SaveToPersistency() {
    // A failed secret store is logged but does not stop the other keys from being written. Without
    // the token, IsUserPersisted gives up at its first check.
    if (!Secrets().Set(KEY_AUTH_TOKEN, AuthToken))
        Platform::LogError("the sign-in token could not be stored; the next start asks to sign in again");
    Prefs().SetInt(KEY_IS_GUEST, IsGuestUser ? 1 : 0);
    Prefs().SetInt(KEY_IS_EMAIL_CONFIRMED, isEmailConfirmed ? 1 : 0);
    Prefs().SetInt(KEY_AVATAR_ID, avatarId);
    Prefs().SetInt(KEY_USER_ID, userId);
    Prefs().SetString(KEY_USERNAME, username);
    Prefs().SetString(KEY_EMAIL, EmailId);
    // LanguageFileVersion re-reads the preference, so this writes back the stored version, or "0"
    // when the key is absent, as after a reset.
    Prefs().SetString(KEY_LANGUAGE_FILE_VERSION, LanguageFileVersion());
}

bool GameData::IsUserPersisted() {
    auto token = Secrets().Get(KEY_AUTH_TOKEN);
    if (!token) return false;
    AuthToken = WithDevTokenOverride(*token);
    if (!Prefs().HasKey(KEY_IS_GUEST)) return false;
    IsGuestUser = Prefs().GetInt(KEY_IS_GUEST) == 1;
    if (!Prefs().HasKey(KEY_IS_EMAIL_CONFIRMED)) return false;
    isEmailConfirmed = Prefs().GetInt(KEY_IS_EMAIL_CONFIRMED) == 1;
    if (!Prefs().HasKey(KEY_AVATAR_ID)) return false;
    avatarId = Prefs().GetInt(KEY_AVATAR_ID);
    if (!Prefs().HasKey(KEY_USER_ID)) return false;
    userId = Prefs().GetInt(KEY_USER_ID);
    if (!Prefs().HasKey(KEY_USERNAME)) return false;
    // Goes through SetUsername rather than the field, so restoring a sign-in also renews the push
    // tag.
    SetUsername(Prefs().GetString(KEY_USERNAME));
    if (!Prefs().HasKey(KEY_EMAIL)) return false;
    EmailId = Prefs().GetString(KEY_EMAIL);
    // Reached only when every key was found.
    BuildAuthHeader();
    return avatarId != 0;
}

void GameData::ResetPersistentUser(bool notifyServer) {
    if (notifyServer) {
        // The request keeps its own copy of the headers, so clearing them below cannot affect it.
        if (sendSignOutCall) sendSignOutCall(authTokenHeader);
        else SendSignOutToServer(authTokenHeader);
    }
    // The server call above needs the bearer header, so it goes out before the token and header
    // are wiped. The app cache version is not among the deleted keys, as it belongs to the
    // configuration and not to the player.
    Secrets().Delete(KEY_AUTH_TOKEN);
    for (const char* key : {KEY_IS_GUEST, KEY_IS_EMAIL_CONFIRMED, KEY_AVATAR_ID, KEY_USER_ID, KEY_USERNAME, KEY_EMAIL,
                            KEY_LANGUAGE_FILE_VERSION})
        Prefs().DeleteKey(key);
    authTokenHeader.clear();
    // IsUserLoggedIn looks at this string alone, so emptying it is what ends the session in
    // memory.
    AuthToken.clear();
}

}  // namespace Quillora
