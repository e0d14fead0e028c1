#include "security/AttemptLimiter.h"

#include <algorithm>
#include <vector>

namespace quillora::server::security {

AttemptLimiter::AttemptLimiter(int burst, std::int64_t refillSeconds, size_t maxKeys)
    : burst_(std::max(1, burst)), refillSeconds_(std::max<std::int64_t>(1, refillSeconds)), maxKeys_(std::max<size_t>(1, maxKeys))
{
}

double AttemptLimiter::Refilled(const Bucket& b, std::int64_t now) const
{
    // A clock set backwards (tests, a corrected host clock) refills nothing rather than draining.
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, now - b.updated));
    return std::min(static_cast<double>(burst_), b.tokens + elapsed / static_cast<double>(refillSeconds_));
}

void AttemptLimiter::Prune(std::int64_t now)
{
    // Full buckets carry no memory of past attempts: dropping them changes nothing.
    for (auto it = buckets_.begin(); it != buckets_.end();)
        it = Refilled(it->second, now) >= burst_ ? buckets_.erase(it) : std::next(it);
    // Still full of keys under attack: forget the oldest half rather than grow.
    if (buckets_.size() >= maxKeys_) {
        std::vector<std::pair<std::int64_t, std::string>> byAge;
        for (const auto& [k, b] : buckets_)
            byAge.emplace_back(b.updated, k);
        std::sort(byAge.begin(), byAge.end());
        for (size_t i = 0; i < byAge.size() / 2 + 1; ++i)
            buckets_.erase(byAge[i].second);
    }
}

bool AttemptLimiter::TryTake(const std::string& key, std::int64_t now, int cost)
{
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_)
            Prune(now);
        it = buckets_.emplace(key, Bucket {static_cast<double>(burst_), now}).first;
    }
    Bucket& b = it->second;
    b.tokens = Refilled(b, now);
    b.updated = std::max(b.updated, now);
    if (b.tokens < cost)
        return false;
    b.tokens -= cost;
    return true;
}

int AttemptLimiter::Available(const std::string& key, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    return it == buckets_.end() ? burst_ : static_cast<int>(Refilled(it->second, now));
}

} // namespace quillora::server::security
