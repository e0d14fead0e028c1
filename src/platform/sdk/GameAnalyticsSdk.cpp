/*
 * Design events are queued on EventSink only after Initialize has run and only with a non-empty
 * identifier; Initialize itself records the session start.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/EventSink.h"

namespace Platform {

GameAnalyticsSdk& GameAnalyticsSdk::Instance() {
    static GameAnalyticsSdk sdk;
    return sdk;
}

void GameAnalyticsSdk::Initialize() {
    {
        // The flag is tested and set under one lock, so of several simultaneous calls only one
        // records a session start.
        std::lock_guard lock(mutex_);
        if (initialized_) return;
        initialized_ = true;
    }
    EventSink::Instance().Write({{"service", SERVICE}, {"kind", "session_start"}});
}

bool GameAnalyticsSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool GameAnalyticsSdk::AddDesignEvent(const std::string& eventId) {
    if (!IsInitialized()) {
        LogWarning("game analytics: design event \"" + eventId + "\" sent before the service started; dropped");
        return false;
    }
    if (eventId.empty()) {
        LogWarning("game analytics: empty design event refused");
        return false;
    }
    EventSink::Instance().Write({{"service", SERVICE}, {"kind", "design"}, {"event_id", eventId}});
    return true;
}

// After this, design events are refused again and the next Initialize records another session
// start.
void GameAnalyticsSdk::Reset() {
    std::lock_guard lock(mutex_);
    initialized_ = false;
}

}  // namespace Platform
