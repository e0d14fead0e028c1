#pragma once

#include <atomic>
#include <cstddef>
#include <semaphore>
#include <string>

namespace quillora::server::security {

// Argon2id password hashes. Each hash costs tens of milliseconds and tens of
// megabytes, so only a few run at once; the others wait their turn instead
// of exhausting memory under a burst of sign-ins.
class PasswordHasher {
public:
    struct Cost {
        unsigned long long opsLimit;
        std::size_t memLimit;
    };
    static Cost Interactive();
    // For tests only: the smallest cost libsodium accepts.
    static Cost Minimal();

    explicit PasswordHasher(Cost cost, int maxConcurrent = 2);

    // Empty on failure (out of memory).
    std::string Hash(const std::string& password);
    bool Verify(const std::string& storedHash, const std::string& password);
    // How many verifications ran (each costs a full hash), for checks that unknown and known
    // accounts cost the same.
    long Verifications() const { return verifications_.load(); }

private:
    Cost cost_;
    std::counting_semaphore<64> slots_;
    std::atomic<long> verifications_ {0};
};

} // namespace quillora::server::security
