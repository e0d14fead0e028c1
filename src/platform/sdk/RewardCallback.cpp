#include "platform/sdk/RewardCallback.h"

#include <sodium.h>
#include "platform/http/CurlLibrary.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace Platform {

namespace {

std::mutex& UrlMutex() {
    static std::mutex m;
    return m;
}
std::string& DefaultUrl() {
    static std::string url;
    return url;
}

// An unset variable and an empty one both give an empty string, so CurrentTarget moves on to its
// next source in either case.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Only called once the library is known to be loaded.
const CurlApi& RewardCurl() { return *CurlLibrary::Api(); }

std::string Escape(CURL* curl, const std::string& s) {
    char* e = RewardCurl().easy_escape(curl, s.c_str(), static_cast<int>(s.size()));
    std::string out = e ? e : "";
    RewardCurl().free(e);
    return out;
}

// Returning less than the full size would make curl abort with a write error; having no callback
// would print the body to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

void RewardCallback::SetDefaultUrl(const std::string& url) {
    std::lock_guard lock(UrlMutex());
    DefaultUrl() = url;
}

// Each value is taken from the environment first, then the preferences. The address falls back to
// the default last; the key has no default, so it may stay empty and make the target unusable.
RewardCallback::Target RewardCallback::CurrentTarget() {
    Target t;
    t.key = Env(ENV_KEY);
    if (t.key.empty()) t.key = Preferences::Instance().GetString(PREF_KEY);
    t.url = Env(ENV_URL);
    if (t.url.empty()) t.url = Preferences::Instance().GetString(PREF_URL);
    if (t.url.empty()) {
        std::lock_guard lock(UrlMutex());
        t.url = DefaultUrl();
    }
    return t;
}

std::string RewardCallback::Sign(const std::string& key, const std::string& message) {
    if (key.empty() || sodium_init() < 0) return {};
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state st;
    // The init/update/final form takes a key of any length, while the one-call form expects
    // exactly 32 bytes.
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&st, mac);
    // Two digits per byte plus the terminator: 32 bytes of MAC need 65 characters.
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

bool RewardCallback::Report(const Target& target, const Verification& verification) {
    if (!target.Usable()) {
        LogWarning(
            "advert SDK stand-in: no rewarded-video callback key or address; the reward is not confirmed to the "
            "server");
        return false;
    }
    if (verification.userId.empty()) {
        LogWarning(
            "advert SDK stand-in: the rewarded video carries no user id; the reward is not confirmed to the server");
        return false;
    }
    if (sodium_init() < 0) return false;
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char transaction[sizeof random * 2 + 1];
    sodium_bin2hex(transaction, sizeof transaction, random, sizeof random);

    if (!CurlLibrary::Api()) return false;
    std::unique_ptr<CURL, decltype(CurlApi::easy_cleanup)> curl(RewardCurl().easy_init(), RewardCurl().easy_cleanup);
    if (!curl) return false;
    // Signed as the server reads the values; sent escaped.
    const std::string signedText =
        "avatar_id=" + verification.userId + "&placement=" + verification.customData + "&transaction_id=" + transaction;
    const std::string url = target.url + "?avatar_id=" + Escape(curl.get(), verification.userId) +
                            "&placement=" + Escape(curl.get(), verification.customData) +
                            "&transaction_id=" + transaction + "&signature=" + Sign(target.key, signedText);
    RewardCurl().easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    RewardCurl().easy_setopt(curl.get(), CURLOPT_TIMEOUT, TIMEOUT_SECONDS);
    RewardCurl().easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    RewardCurl().easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    RewardCurl().easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    const CURLcode rc = RewardCurl().easy_perform(curl.get());
    long status = 0;
    RewardCurl().easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200) {
        LogWarning("advert SDK stand-in: the server refused the rewarded-video confirmation (" +
                   (rc != CURLE_OK ? std::string(RewardCurl().easy_strerror(rc)) : "HTTP " + std::to_string(status)) +
                   ")");
        return false;
    }
    LogInfo("advert SDK stand-in: rewarded video confirmed to the server for placement \"" + verification.customData +
            "\"");
    return true;
}

}  // namespace Platform
