/*
 * Checks signed identity tokens against a public key read from a file. LoadPublicKey sets the
 * path, and TryLoad reads the key at once or, failing that, again at each later Enabled or Verify
 * call until it succeeds. Verify checks the signature before it decodes or parses the payload,
 * then the issuer, the times and the subject.
 */
#include "game/SocialIdentity.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sstream>

namespace quillora::server::game {

namespace {
std::optional<std::string> FromBase64Url(const std::string& text)
{
    // Decoded data is shorter than its Base64 text, so the text's length is room enough.
    std::string out(text.size(), '\0');
    size_t len = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
            sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

std::string Member(const nlohmann::json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

bool SocialIdentity::LoadPublicKey(const std::string& path, std::string& error)
{
    {
        // The lock is confined to this block because TryLoad takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(mutex_);
        path_ = path;
        loaded_ = false;
    }
    if (TryLoad())
        return true;
    error = "identity provider key " + path + " is missing or not 64 hex digits";
    return false;
}

bool SocialIdentity::TryLoad() const
{
    std::lock_guard lock(mutex_);
    if (loaded_)
        return true;
    if (path_.empty())
        return false;
    std::ifstream in(path_);
    std::string hex;
    in >> hex;
    size_t len = 0;
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    loaded_ = sodium_init() >= 0 && hex.size() == 64 &&
        sodium_hex2bin(key_.data(), key_.size(), hex.data(), hex.size(), nullptr, &len, nullptr) == 0 && len == 32;
    return loaded_;
}

bool SocialIdentity::Enabled() const
{
    return TryLoad();
}

std::optional<SocialProfile> SocialIdentity::Verify(const std::string& token, std::int64_t now) const
{
    if (!TryLoad() || token.empty() || token.size() > 4096)
        return std::nullopt;
    size_t dot = token.find('.');
    if (dot == std::string::npos || token.find('.', dot + 1) != std::string::npos)
        return std::nullopt;
    const std::string payloadText = token.substr(0, dot);
    auto signature = FromBase64Url(token.substr(dot + 1));
    if (!signature || signature->size() != crypto_sign_BYTES)
        return std::nullopt;
    // The signature covers the payload's Base64 text, not the decoded JSON, so the text must be
    // passed on unchanged.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
            reinterpret_cast<const unsigned char*>(payloadText.data()), payloadText.size(), key_.data()) != 0)
        return std::nullopt;
    auto payload = FromBase64Url(payloadText);
    if (!payload)
        return std::nullopt;
    // With exceptions off, broken JSON yields a discarded value, which the is_object test below
    // refuses.
    auto j = nlohmann::json::parse(*payload, nullptr, false);
    if (!j.is_object() || Member(j, "iss") != ISSUER || !j.contains("exp") || !j["exp"].is_number_integer() || !j.contains("iat") ||
        !j["iat"].is_number_integer())
        return std::nullopt;
    SocialProfile p;
    p.expiresAt = j["exp"].get<std::int64_t>();
    const std::int64_t issuedAt = j["iat"].get<std::int64_t>();
    // With now at 1000, an expiry of 1000 is refused and 1001 accepted; an issue time up to 1300
    // is accepted, to allow for clocks that differ.
    if (p.expiresAt <= now || issuedAt > now + CLOCK_SKEW)
        return std::nullopt;
    p.socialId = Member(j, "sub");
    p.email = Member(j, "email");
    p.firstName = Member(j, "first_name");
    p.lastName = Member(j, "last_name");
    if (p.socialId.empty() || p.socialId.size() > 128)
        return std::nullopt;
    return p;
}

} // namespace quillora::server::game
