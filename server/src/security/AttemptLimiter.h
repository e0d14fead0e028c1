#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillora::server::security {

// Token buckets keyed by who asks (an address, a client, an e-mail): `burst` attempts at once,
// then one more every `refillSeconds`. Kept in memory: a restart forgets them, and each server
// process counts for itself. The number of keys is bounded so that a flood of addresses cannot
// grow it without end.
class AttemptLimiter {
public:
    AttemptLimiter(int burst, std::int64_t refillSeconds, size_t maxKeys = 100000);

    // Takes `cost` attempts from `key`'s bucket; false (and nothing taken) when it has too few.
    bool TryTake(const std::string& key, std::int64_t now, int cost = 1);
    // Attempts `key` could make now.
    int Available(const std::string& key, std::int64_t now);

private:
    struct Bucket {
        double tokens;
        std::int64_t updated;
    };
    double Refilled(const Bucket& b, std::int64_t now) const;
    void Prune(std::int64_t now);

    const int burst_;
    const std::int64_t refillSeconds_;
    const size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace quillora::server::security
