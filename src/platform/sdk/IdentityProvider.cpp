/*
 * Holds one Ed25519 key pair in memory and signs profile claims with it. Load must succeed before
 * Sign or PublicKeyHex gives a result; it reads the key file, or creates it when missing, and
 * returns at once while the same file is in force. mutex_ covers the keys and loaded_, so loading,
 * signing and Reset do not overlap.
 */
#include "platform/sdk/IdentityProvider.h"

#include <sodium.h>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {
std::string Base64Url(const unsigned char* data, size_t size) {
    // libsodium's length counts the terminating null, which is cut off below: a 64-byte signature
    // asks for 87 characters and keeps 86.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);
    return out;
}
std::string Hex(const unsigned char* data, size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.resize(size * 2);
    return out;
}
bool FromHex(const std::string& hex, unsigned char* out, size_t size) {
    size_t len = 0;
    // The length is tested before decoding, so a 64-byte key needs exactly 128 digits, and a
    // character that is not a hex digit also fails.
    return hex.size() == size * 2 && sodium_hex2bin(out, size, hex.data(), hex.size(), nullptr, &len, nullptr) == 0 &&
           len == size;
}
}  // namespace

IdentityProvider& IdentityProvider::Instance() {
    static IdentityProvider provider;
    return provider;
}

fs::path IdentityProvider::KeyFile() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(ENV_KEY_FILE); env && *env) return env;
    const std::string pref = Preferences::Instance().GetString(PREF_KEY_FILE, "");
    if (!pref.empty()) return pref;
    return Paths::DataDir() / "identity-provider" / "idp.key";
}

bool IdentityProvider::Load(std::string& error) {
    std::lock_guard lock(mutex_);
    const fs::path file = KeyFile();
    // The path is compared on each call, so a changed setting loads the other key. loaded_ is then
    // cleared first, because a failure further down may leave the key arrays changed, and Sign
    // must not use them.
    if (loaded_ && loadedFrom_ == file) return true;
    loaded_ = false;
    // A repeated start returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        error = "libsodium could not start";
        return false;
    }
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        crypto_sign_keypair(public_.data(), secret_.data());
        fs::create_directories(file.parent_path(), ec);
        {
            std::ofstream out(file, std::ios::trunc);
            out << Hex(secret_.data(), secret_.size()) << "\n";
            if (!out) {
                error = "cannot write " + file.string();
                return false;
            }
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        std::ofstream(file.string() + ".pub", std::ios::trunc) << Hex(public_.data(), public_.size()) << "\n";
    } else {
        std::ifstream in(file);
        std::string hex;
        in >> hex;
        if (!FromHex(hex, secret_.data(), secret_.size())) {
            error = file.string() + " does not hold an Ed25519 secret key (128 hex digits)";
            return false;
        }
        // libsodium's 64-byte secret key contains the public key, so the public half comes from it
        // and the .pub file is not read.
        crypto_sign_ed25519_sk_to_pk(public_.data(), secret_.data());
    }
    loaded_ = true;
    loadedFrom_ = file;
    return true;
}

std::string IdentityProvider::Sign(const Claims& c) {
    std::lock_guard lock(mutex_);
    if (!loaded_) return {};
    const std::string payload =
        nlohmann::json{{"iss", ISSUER},           {"sub", c.subject},  {"email", c.email},  {"first_name", c.firstName},
                       {"last_name", c.lastName}, {"iat", c.issuedAt}, {"exp", c.expiresAt}}
            .dump();
    // The signature covers this encoded text, not the JSON, so a verifier can check the part
    // before the dot exactly as received.
    const std::string head = Base64Url(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(head.data()), head.size(),
                         secret_.data());
    return head + "." + Base64Url(sig, sizeof sig);
}

std::string IdentityProvider::PublicKeyHex() {
    std::lock_guard lock(mutex_);
    return loaded_ ? Hex(public_.data(), public_.size()) : std::string();
}

void IdentityProvider::Reset() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    // Only the copy in memory is wiped; the key file stays, and the next Load reads it again.
    sodium_memzero(secret_.data(), secret_.size());
}

}  // namespace Platform
