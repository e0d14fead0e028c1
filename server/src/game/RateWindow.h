#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace quillora::server::game {

// Counts events per key over a sliding window of the server's clock (so tests can move it).
// Memory stays bounded: keys whose events all left the window are dropped as they are met.
class RateWindow {
public:
    RateWindow(int limit, std::int64_t windowSeconds) : limit_(limit), window_(windowSeconds) { }

    // Records one event for `key` at `now` unless the key already used its allowance.
    bool Allow(const std::string& key, std::int64_t now);

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<std::int64_t>> events_;
    int limit_;
    std::int64_t window_;
    unsigned sweep_ = 0;
};

} // namespace quillora::server::game
