/*
 * Keeps, per key, the times of accepted events, and judges a new one by how many remain inside the
 * window.
 */
#include "game/RateWindow.h"

namespace quillora::server::game {

bool RateWindow::Allow(const std::string& key, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    if (++sweep_ % 256 == 0)
        for (auto it = events_.begin(); it != events_.end();)
            it = (it->second.empty() || it->second.back() <= now - window_) ? events_.erase(it) : std::next(it);
    auto& times = events_[key];
    while (!times.empty() && times.front() <= now - window_)
        times.pop_front();
    if (static_cast<int>(times.size()) >= limit_)
        return false;
    // Refused events never get here, so retrying while blocked does not lengthen the wait.
    times.push_back(now);
    return true;
}

} // namespace quillora::server::game
