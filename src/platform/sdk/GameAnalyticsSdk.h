#pragma once

#include <mutex>
#include <string>

namespace Platform {

// Stand-in for the game-analytics service: design events ("part:part" identifiers) go to
// the local event sink instead of the network. Events sent before Initialize are dropped
// with a warning, as the service refuses them.
class GameAnalyticsSdk {
public:
    static constexpr const char* SERVICE = "game-analytics";

    static GameAnalyticsSdk& Instance();

    void Initialize();
    bool IsInitialized() const;
    // False when refused (not started, or an empty identifier).
    bool AddDesignEvent(const std::string& eventId);
    void Reset();

private:
    mutable std::mutex mutex_;
    bool initialized_ = false;
};

}  // namespace Platform
