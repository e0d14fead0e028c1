/*
 * Plays the part of a social network: sign-in, profile query and app events, all on the local
 * device. Init loads the identity provider on the worker thread, and a login needs that to have
 * succeeded. A login goes from the consent sheet on the main thread to FinishLogin on the worker,
 * which stores the session that GraphRequest later reads. Results return through the main-thread
 * queue, and mutex_ guards the state that both threads touch.
 */
#include "platform/sdk/SocialLoginSdk.h"

#include <sodium.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/IdentityProvider.h"
#include "platform/sdk/SdkDialogPanel.h"
#include "platform/storage/Preferences.h"

namespace Platform {

namespace {
void OnMain(std::function<void()> fn) { MainThreadQueue::Instance().Post(std::move(fn)); }

// Keeps empty parts, which CurrentAccount relies on: "Ann||x" gives "Ann", "" and "x", and an
// empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

SocialLoginSdk& SocialLoginSdk::Instance() {
    static SocialLoginSdk sdk;
    return sdk;
}

SocialLoginSdk::Account SocialLoginSdk::CurrentAccount() const {
    auto& prefs = Preferences::Instance();
    std::string spec = "Ann|Lee|ann.lee@social.example";
    if (const char* env = std::getenv(ENV_PROFILE); env && *env) spec = env;
    else if (auto p = prefs.GetString(PREF_PROFILE, ""); !p.empty()) spec = p;
    auto parts = Split(spec, '|');
    // Makes the three indexes below valid: "Ann" alone gets an empty last name and e-mail, and
    // parts after the third are dropped.
    parts.resize(3);
    Account a{prefs.GetString(PREF_SUBJECT, ""), parts[0], parts[1], parts[2]};
    // The first call creates the id and stores it, so later calls and later runs see the same
    // player. Eight random bytes become 16 hex digits plus a terminator, hence 17 characters.
    if (a.subject.empty()) {
        unsigned char raw[8];
        randombytes_buf(raw, sizeof raw);
        char hex[17];
        sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
        a.subject = std::string("sn-") + hex;
        prefs.SetString(PREF_SUBJECT, a.subject);
    }
    return a;
}

void SocialLoginSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibility) {
    {
        std::lock_guard lock(mutex_);
        onVisibility_ = std::move(onVisibility);
    }
    // Loading happens on the worker, so Init returns before the SDK is ready.
    worker_.Post([this, done = std::move(onInitComplete)] {
        std::string error;
        const bool ok = IdentityProvider::Instance().Load(error);
        if (!ok) LogError("social network stand-in: " + error);
        {
            std::lock_guard lock(mutex_);
            initialized_ = ok;
        }
        // Posted after a failed load as well, so the callback means that the attempt is over;
        // IsInitialized tells whether it worked. The flag is already set by the time the callback
        // runs.
        if (done) OnMain(done);
    });
}

bool SocialLoginSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool SocialLoginSdk::IsLoggedIn() const {
    std::lock_guard lock(mutex_);
    return initialized_ && loggedIn_;
}

std::string SocialLoginSdk::AccessToken() const {
    std::lock_guard lock(mutex_);
    return loggedIn_ ? token_ : std::string();
}

void SocialLoginSdk::ActivateApp() { LogAppEvent("fb_mobile_activate_app", 1.f, {}); }

void SocialLoginSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const LoginResult&)> done) {
    if (!IsInitialized()) {
        // Even an immediate failure goes through the queue, so the caller's callback does not run
        // inside this call.
        OnMain([done] {
            if (done) done(LoginResult{false, "the SDK is not initialised", "", "{\"error\":\"not initialised\"}"});
        });
        return;
    }
    const Account a = CurrentAccount();
    std::string wants = "your public profile";
    if (std::find(permissions.begin(), permissions.end(), "email") != permissions.end()) wants += " and e-mail address";
    SdkDialogPanel::Content c{NETWORK_NAME, "Continue as " + a.firstName + " " + a.lastName + "?",
                              "Quillora will receive " + wants +
                                  ".\n\nThis is a stand-in of the social network: "
                                  "nothing leaves this device, and the sign-in is vouched for by the game's own "
                                  "identity provider.",
                              "Continue", "Cancel"};
    std::function<void(bool)> visibility;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so the callback may use methods that take
        // mutex_, such as IsLoggedIn.
        visibility = onVisibility_;
    }
    if (visibility) visibility(false);
    // The answer arrives on the main thread; signing the token and updating the session are passed
    // to the worker.
    auto* panel = SdkDialogPanel::Open(c, [this, permissions, done, visibility](bool accepted) {
        if (visibility) visibility(true);
        worker_.Post([this, accepted, permissions, done] { FinishLogin(accepted, permissions, done); });
    });
    // Open drops the answer callback when it returns null, so visibility is restored and the
    // failure reported here, without a second report.
    if (!panel) {
        if (visibility) visibility(true);
        OnMain([done] {
            if (done) done(LoginResult{false, "no window to show the sign-in in", "", "{\"error\":\"no window\"}"});
        });
    }
}

void SocialLoginSdk::FinishLogin(bool accepted, std::vector<std::string> permissions,
                                 std::function<void(const LoginResult&)> done) {
    LoginResult r;
    // A cancelled login leaves any earlier session as it was, because the session members are
    // written only in the other branch.
    if (!accepted) {
        r.cancelled = true;
        r.raw = "{\"cancelled\":true}";
    } else {
        const Account a = CurrentAccount();
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        // The values are positional and the e-mail comes second, unlike in Account, where it is
        // last. The final two give the token's time span in seconds.
        r.accessToken = IdentityProvider::Instance().Sign(
            {a.subject, a.email, a.firstName, a.lastName, now, now + IdentityProvider::TOKEN_SECONDS});
        if (r.accessToken.empty()) r.error = "the identity provider has no key";
        // Asking for "email" alone gives {"granted_permissions":["email"]}.
        r.raw = r.error.empty() ? "{\"granted_permissions\":" + nlohmann::json(permissions).dump() + "}"
                                : "{\"error\":\"" + r.error + "\"}";
        // Taken after signing and released at the end of this branch. An empty token also signs
        // out an earlier session, since loggedIn_ follows the error text.
        std::lock_guard lock(mutex_);
        loggedIn_ = r.error.empty();
        token_ = r.accessToken;
        granted_ = permissions;
    }
    OnMain([done, r] {
        if (done) done(r);
    });
}

void SocialLoginSdk::GraphRequest(const std::string& query, std::function<void(const GraphResult&)> done) {
    worker_.Post([this, query, done] {
        GraphResult r;
        bool signedIn;
        std::vector<std::string> granted;
        {
            // The session is read when the job runs, not when the request is made, so a request
            // queued behind FinishLogin sees its result.
            std::lock_guard lock(mutex_);
            signedIn = loggedIn_;
            granted = granted_;
        }
        if (!signedIn) {
            r.error = "An active access token must be used to query information about the current user.";
        } else if (query.rfind("/me", 0) != 0) {
            r.error = "Unsupported request " + query;
        } else {
            const Account a = CurrentAccount();
            nlohmann::json me{{"id", a.subject}};
            if (!a.firstName.empty()) me["first_name"] = a.firstName;
            if (!a.lastName.empty()) me["last_name"] = a.lastName;
            // The e-mail needs both a value in the profile and the "email" permission from the
            // login.
            if (!a.email.empty() && std::find(granted.begin(), granted.end(), "email") != granted.end())
                me["email"] = a.email;
            r.raw = me.dump();
        }
        OnMain([done, r] {
            if (done) done(r);
        });
    });
}

void SocialLoginSdk::LogOut() {
    std::lock_guard lock(mutex_);
    loggedIn_ = false;
    token_.clear();
    granted_.clear();
}

void SocialLoginSdk::LogAppEvent(const std::string& name, float value,
                                 const std::vector<std::pair<std::string, std::string>>& parameters) {
    // std::to_string prints six decimals, so ActivateApp's value of 1 is recorded as "1.000000".
    // Events are kept whether or not Init has run.
    std::string line = name + " " + std::to_string(value);
    for (auto& [k, v] : parameters) line += " " + k + "=" + v;
    LogInfo("social network stand-in: app event " + line);
    std::lock_guard lock(mutex_);
    events_.push_back(line);
}

std::vector<std::string> SocialLoginSdk::AppEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void SocialLoginSdk::Reset() {
    // Must come before the lock: jobs such as FinishLogin take mutex_ themselves and could not
    // finish while it is held here. The wait ends after the default time-out of five seconds.
    // Results already posted to the main thread still arrive, and the stored player id is kept.
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    initialized_ = false;
    loggedIn_ = false;
    token_.clear();
    granted_.clear();
    events_.clear();
    onVisibility_ = nullptr;
}

}  // namespace Platform
