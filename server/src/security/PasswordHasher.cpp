/*
 * Hashes and checks passwords with libsodium. Hash and Verify take a slot from the same semaphore,
 * so they share one limit on concurrent work, and SlotGuard gives the slot back on every return
 * path.
 */
#include "security/PasswordHasher.h"

#include <sodium.h>

namespace quillora::server::security {

namespace {
struct SlotGuard {
    std::counting_semaphore<64>& s;
    explicit SlotGuard(std::counting_semaphore<64>& sem) : s(sem) { s.acquire(); }
    ~SlotGuard() { s.release(); }
};
} // namespace

PasswordHasher::Cost PasswordHasher::Interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Cost PasswordHasher::Minimal()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// Clamped to 1 to 64: with no slot each call would wait forever, and 64 is the maximum the
// semaphore type declares.
PasswordHasher::PasswordHasher(Cost cost, int maxConcurrent)
    : cost_(cost), slots_(maxConcurrent < 1 ? 1 : (maxConcurrent > 64 ? 64 : maxConcurrent))
{
}

std::string PasswordHasher::Hash(const std::string& password)
{
    SlotGuard guard(slots_);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    // The text carries its own salt and cost, so Verify needs no cost_.
    return out;
}

bool PasswordHasher::Verify(const std::string& storedHash, const std::string& password)
{
    // Hash returns an empty string on failure; that matches no password.
    if (storedHash.empty())
        return false;
    SlotGuard guard(slots_);
    ++verifications_;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

} // namespace quillora::server::security
