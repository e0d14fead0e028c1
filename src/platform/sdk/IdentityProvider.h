#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace Platform {

// Our own identity provider for the social-network stand-in: it vouches for a profile by
// signing it with an Ed25519 key, and the game server believes only what carries a valid
// signature. The key pair lives in a file named by a setting, never in the program:
//   environment  QUILLORA_IDP_KEY_FILE   (wins over the preference)
//   preference   "_social_standin_key_file"
//   default      <data dir>/identity-provider/idp.key
// A missing file is made on first use (the secret key, owner-readable only) with the public
// key beside it ("idp.key.pub", 64 hex digits), which is what the server is given.
class IdentityProvider {
public:
    static constexpr const char* ENV_KEY_FILE = "QUILLORA_IDP_KEY_FILE";
    static constexpr const char* PREF_KEY_FILE = "_social_standin_key_file";
    static constexpr const char* ISSUER = "quillora-idp";
    static constexpr std::int64_t TOKEN_SECONDS = 3600;

    struct Claims {
        std::string subject;
        std::string email;
        std::string firstName;
        std::string lastName;
        std::int64_t issuedAt = 0;
        std::int64_t expiresAt = 0;
    };

    static IdentityProvider& Instance();

    static std::filesystem::path KeyFile();
    // Loads (or makes) the key pair; false with a message when the file is unusable.
    bool Load(std::string& error);
    // "<payload>.<signature>", both base64url without padding; empty when no key is loaded.
    std::string Sign(const Claims& claims);
    std::string PublicKeyHex();
    void Reset();

private:
    std::mutex mutex_;
    bool loaded_ = false;
    std::filesystem::path loadedFrom_;
    std::array<unsigned char, 64> secret_{};
    std::array<unsigned char, 32> public_{};
};

}  // namespace Platform
