/*
 * Keeps the device's tags and hands locally made notifications to the game. StartInit stores the
 * handler and sets the flag that SendTag and Deliver check; a delivery then goes from a
 * short-lived thread through the main-thread queue to the handler. One mutex guards the state, and
 * it is not held while the tag file is written or the handler runs.
 */
#include "platform/sdk/PushNotificationSdk.h"

#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Paths.h"

namespace Platform {

PushNotificationSdk& PushNotificationSdk::Instance() {
    static PushNotificationSdk sdk;
    return sdk;
}

void PushNotificationSdk::StartInit(const std::string& appId, OpenedHandler handler, bool showInForeground) {
    std::lock_guard lock(mutex_);
    started_ = true;
    appId_ = appId;
    handler_ = std::move(handler);
    showInForeground_ = showInForeground;
    LogInfo("push stand-in: started for application \"" + appId + "\"");
}

bool PushNotificationSdk::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string PushNotificationSdk::AppId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

bool PushNotificationSdk::SendTag(const std::string& key, const std::string& value) {
    {
        std::lock_guard lock(mutex_);
        if (!started_) return false;
        tags_[key] = value;
    }
    // SaveTags locks mutex_ itself and a std::mutex is not recursive, so the block above has to
    // release it first.
    SaveTags();
    return true;
}

std::map<std::string, std::string> PushNotificationSdk::Tags() const {
    std::lock_guard lock(mutex_);
    return tags_;
}

void PushNotificationSdk::SaveTags() const {
    nlohmann::json j = nlohmann::json::object();
    {
        std::lock_guard lock(mutex_);
        for (const auto& [k, v] : tags_) j[k] = v;
    }
    auto dir = Paths::DataDir() / "push";
    if (!Paths::EnsureDir(dir)) return;
    // The replace mode turns invalid UTF-8 in a tag into U+FFFD; the default mode would throw from
    // here.
    AtomicFile::Write(dir / "tags.json", j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool PushNotificationSdk::Deliver(Notification notification) {
    OpenedHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!started_) {
            LogWarning("push stand-in: a notification arrived before the service started; dropped");
            return false;
        }
        handler = handler_;
    }
    // The service calls back from its own thread; the handler itself runs on the main thread.
    auto& queue = MainThreadQueue::Instance();
    // Begun before the thread starts and ended after its Post, so background work stays marked for
    // as long as the notification is not yet queued.
    queue.BeginBackgroundWork();
    std::thread([handler, n = std::move(notification), &queue] {
        queue.Post([handler, n] {
            if (handler) handler(n);
        });
        queue.EndBackgroundWork();
    }).detach();
    return true;
}

nlohmann::json PushNotificationSdk::HandleAutomationCommand(const nlohmann::json& cmd) {
    Notification n;
    n.title = cmd.value("title", std::string());
    n.body = cmd.value("body", std::string());
    if (cmd.contains("data")) {
        // A missing "data" and a null one both leave additionalData null; an array or a string is
        // refused.
        if (!cmd["data"].is_object() && !cmd["data"].is_null())
            return {{"ok", false}, {"error", "push: \"data\" must be an object"}};
        n.additionalData = cmd["data"];
    }
    if (!Instance().Deliver(std::move(n)))
        return {{"ok", false}, {"error", "push: the notification service is not started"}};
    return {{"ok", true}};
}

// Clears memory only: tags.json stays on disk, and a delivery already under way still calls the
// handler it copied.
void PushNotificationSdk::Reset() {
    std::lock_guard lock(mutex_);
    started_ = false;
    appId_.clear();
    handler_ = nullptr;
    tags_.clear();
}

}  // namespace Platform
