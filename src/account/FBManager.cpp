/*
 * Connects the game to the social SDKs and turns their callbacks into events. Init leads to
 * InitCallback, which raises the initialization result; a login, or a session found at start,
 * leads to RequestProfile and then HandleProfile, which raises either the loaded or the error
 * event. The token and profile fields are shared state: the token is stored before the profile is
 * asked for, so the loaded event can deliver both together. Sharing stands apart and only logs its
 * outcome.
 */
#include "account/FBManager.h"

#include <nlohmann/json.hpp>

#include "app/AppInfo.h"
#include "app/ManagerObject.h"
#include "app/Utils.h"
#include "platform/core/Log.h"
#include "platform/sdk/SocialLoginSdk.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "platform/time/Time.h"

namespace Quillora::Social {

namespace {
Platform::SocialLoginSdk& Sdk() { return Platform::SocialLoginSdk::Instance(); }

void LogShare(const Platform::SocialNetworkSdk::ShareResult& r) {
    // Cancelling is logged on the same line as an error, then with whatever error text there is,
    // possibly none.
    if (r.cancelled || !r.error.empty()) Platform::LogInfo("FeedShare Error: " + r.error);
    else if (r.postId.empty()) Platform::LogInfo("FeedShare success!");
    else Platform::LogInfo("Share post id = " + r.postId);
}
}  // namespace

FBManager& FBManager::Instance() { return Helpers::FindOrCreateManager(instance, OBJECT_NAME); }

void FBManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

void FBManager::Init() {
    Platform::Handle<FBManager> self(this);
    // An SDK that is already up is not started again, but listeners still get their initialization
    // event.
    if (Sdk().IsInitialized()) return InitCallback();
    Sdk().Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnHideUnity(shown);
        });
}

void FBManager::InitCallback() {
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        // An existing session fetches its profile without a tap, so the loaded event can come
        // without a call to LoginWithReadPerm.
        if (IsLoggedIn()) RequestProfile();
        OnFacebookInitialized.Raise(true);
    } else {
        Platform::LogError("Failed to Initialize the Facebook SDK");
        OnFacebookInitialized.Raise(false);
    }
}

// A time scale of 0 halts scaled game time while the SDK covers the game; 1 restores normal speed.
void FBManager::OnHideUnity(bool isGameShown) { Platform::Time::SetTimeScale(isGameShown ? 1.f : 0.f); }

bool FBManager::IsLoggedIn() const { return Sdk().IsInitialized() && Sdk().IsLoggedIn(); }

void FBManager::LoginWithReadPerm() {
    if (IsLoggedIn()) return RequestProfile();
    Platform::Handle<FBManager> self(this);
    Sdk().LogInWithReadPermissions({"email", "public_profile"}, [self](const Platform::SocialLoginSdk::LoginResult& r) {
        if (!self) return;
        // Success is judged by the SDK's state, not by the result. A cancelled login is only
        // logged and raises no profile event.
        if (!self->IsLoggedIn()) {
            Platform::LogInfo("User cancelled login + " + r.raw);
            return;
        }
        if (!r.accessToken.empty()) self->accToken = r.accessToken;
        self->RequestProfile();
    });
}

void FBManager::RequestProfile() {
    // An empty token leaves the stored one, which may have just come from the login result.
    if (auto token = Sdk().AccessToken(); !token.empty()) accToken = token;
    Platform::Handle<FBManager> self(this);
    Sdk().GraphRequest(PROFILE_QUERY, [self](const Platform::SocialLoginSdk::GraphResult& r) {
        if (self) self->HandleProfile(false, r.cancelled, r.error, r.raw);
    });
}

// Checks run in a fixed order and the first failure decides the code: a cancelled answer that also
// has an error text reports ERROR_UNKNOWN. Fields are stored as they pass, so an answer without an
// id has already replaced the e-mail and user name.
void FBManager::HandleProfile(bool noResult, bool cancelled, const std::string& error, const std::string& raw) {
    auto fail = [this](int code) {
        if (!OnFacebookProfileError.Empty()) OnFacebookProfileError.Raise(code);
    };
    if (noResult) return fail(ERROR_NO_RESULT);
    if (!error.empty()) return fail(ERROR_UNKNOWN);
    if (cancelled) {
        Platform::LogInfo("Cancelled Response:\n" + raw);
        return fail(ERROR_USER_CANCELLED);
    }
    // An empty answer raises neither event, so listeners hear nothing.
    if (raw.empty()) {
        Platform::LogInfo("Else part....");
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends as ERROR_UNKNOWN.
    auto j = nlohmann::json::parse(raw, nullptr, false);
    if (!j.is_object()) return fail(ERROR_UNKNOWN);
    // Values that are not strings are taken as their JSON text, so a numeric id 42 becomes "42".
    // Call it only after contains(), since indexing a missing key would insert a null.
    auto text = [&j](const char* key) { return j[key].is_string() ? j[key].get<std::string>() : j[key].dump(); };
    if (!j.contains("email")) return fail(ERROR_EMAIL);
    fbEmail = text("email");
    if (!j.contains("first_name") || !j.contains("last_name")) return fail(ERROR_USERNAME);
    // First name "Ann" and last name "Lee" give "Ann_Lee".
    fbUsername = text("first_name") + "_" + text("last_name");
    if (!j.contains("id")) return fail(ERROR_FB_ID);
    fbId = text("id");
    if (!OnFacebookProfileLoaded.Empty()) OnFacebookProfileLoaded.Raise(accToken, fbId, fbEmail, fbUsername);
}

void FBManager::LogoutUser() {
    if (Sdk().IsInitialized()) Sdk().LogOut();
}

void FBManager::ShareLink(const std::string& caption) {
    Platform::SocialNetworkSdk::FeedShareContent c;
    c.link = Helpers::Utils::GetStoreLinkForFB();
    c.linkName = AppInfo::Name();
    c.caption = caption;
    Platform::SocialNetworkSdk::Instance().FeedShareWithDialog(c, LogShare);
}

void FBManager::ShareScreenshot(const std::string& caption, const std::string& url) {
    Platform::SocialNetworkSdk::FeedShareContent c;
    c.linkName = AppInfo::Name();
    c.caption = caption;
    c.picture = url;
    Platform::SocialNetworkSdk::Instance().FeedShareWithDialog(c, LogShare);
}

void FBManager::LogContentViewedEvent(const std::string& content, const std::string& description) {
    Sdk().LogAppEvent("fb_mobile_content_view", 1.f, {{"fb_content_type", content}, {"fb_description", description}});
}

}  // namespace Quillora::Social
