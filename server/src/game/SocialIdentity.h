#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace quillora::server::game {

// The profile an identity provider vouches for.
struct SocialProfile {
    std::string socialId;
    std::string email;
    std::string firstName;
    std::string lastName;
    std::int64_t expiresAt = 0;
};

// Checks the access tokens of our identity provider: "<payload>.<signature>", both base64url
// without padding, the signature an Ed25519 signature of the payload text, the payload JSON
// {"iss":"quillora-idp","sub","email","first_name","last_name","iat","exp"}. Only what the
// token says is believed; the identity the client claims beside it is ignored.
class SocialIdentity {
public:
    static constexpr const char* ISSUER = "quillora-idp";
    static constexpr std::int64_t CLOCK_SKEW = 300;

    // Reads the public key (64 hex digits) from `path`; false when missing or malformed. A key
    // file that appears later (the provider makes its key pair on first use) is read then.
    bool LoadPublicKey(const std::string& path, std::string& error);
    bool Enabled() const;

    // The profile of a token that is well formed, correctly signed and valid at `now`.
    std::optional<SocialProfile> Verify(const std::string& token, std::int64_t now) const;

private:
    bool TryLoad() const;

    mutable std::mutex mutex_;
    mutable std::array<unsigned char, 32> key_ {};
    mutable bool loaded_ = false;
    std::string path_;
};

} // namespace quillora::server::game
