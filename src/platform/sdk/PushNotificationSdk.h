#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

// Stand-in for the push-notification service. It keeps the device's tags (in memory and in
// "push/tags.json" under the data folder, as the service keeps them on its side), and
// delivers notifications handed to it locally (the automation command "push"): as the
// service does, the opened-notification handler is called from the service's own thread
// through the main-thread queue. Nothing is delivered before the service is started.
class PushNotificationSdk {
public:
    struct Notification {
        std::string title;
        std::string body;
        nlohmann::json additionalData;  // object or null
    };
    using OpenedHandler = std::function<void(const Notification&)>;

    static PushNotificationSdk& Instance();

    void StartInit(const std::string& appId, OpenedHandler handler, bool showInForeground);
    bool IsStarted() const;
    std::string AppId() const;
    // False when the service is not started.
    bool SendTag(const std::string& key, const std::string& value);
    std::map<std::string, std::string> Tags() const;

    // The player taps a notification: false (and nothing happens) when not started.
    bool Deliver(Notification notification);
    // The automation command: {"cmd":"push","title":T,"body":B,"data":{"page":"FREEPA"}}.
    static nlohmann::json HandleAutomationCommand(const nlohmann::json& cmd);

    void Reset();

private:
    void SaveTags() const;

    mutable std::mutex mutex_;
    bool started_ = false;
    bool showInForeground_ = true;
    std::string appId_;
    OpenedHandler handler_;
    std::map<std::string, std::string> tags_;
};

}  // namespace Platform
