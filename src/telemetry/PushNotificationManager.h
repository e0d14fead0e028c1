#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "telemetry/PushRoutes.h"

namespace Quillora {

// Connects the game to the push-notification service: starts it with the configured
// application, tags the device (every tag the game sets goes through PushTags), and opens
// the matching screen when the player taps a notification.
class PushNotificationManager : public Platform::ComponentT<PushNotificationManager> {
public:
    static constexpr const char* OBJECT_NAME = "_PushNotificationManager";
    static constexpr const char* PAGE_MEMBER = "page";

    static PushNotificationManager& Instance();
    static bool Exists();
    // Where tapped notifications lead; installed by the composition root.
    static void SetRoutes(std::shared_ptr<PushRoutes> routes);
    // The application id used in development mode (the service's own setting).
    static constexpr const char* DEV_APP_ID = "quillora-dev";

    bool isInitialized = false;

    void Init();
    void AddTag(const std::string& key, const std::string& value);
    void HandleNotificationOpened(const Platform::PushNotificationSdk::Notification& result);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quillora
