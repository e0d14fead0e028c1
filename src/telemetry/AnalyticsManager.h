#pragma once

#include <string>

#include "platform/core/Component.h"
#include "telemetry/CrossPromoEvents.h"

namespace Quillora {

// Turns the game's notable moments into events for the two outside services: a content
// view of the social network's application events, and a design event of the
// game-analytics service. Created on first use under OBJECT_NAME, kept for the run.
class AnalyticsManager : public Platform::ComponentT<AnalyticsManager> {
public:
    static constexpr const char* OBJECT_NAME = "_AnalyticsManager";
    static constexpr const char* CONTENT_VIEW_EVENT = "fb_mobile_content_view";
    static constexpr const char* CONTENT_TYPE_PARAM = "fb_content_type";
    static constexpr const char* DESCRIPTION_PARAM = "fb_description";

    static AnalyticsManager& Instance();
    static bool Exists();

    // Starts the game-analytics service.
    void Init();
    void TrackContentEvent(const std::string& contentName, const std::string& contentDescription);
    // `product` is the promoted game's store address; the design event names its last part.
    void TrackCrossPromoEvent(CrossPromoEvents eventType, const std::string& product);

    // The design event's identifier for a content event.
    static std::string DesignEventName(const std::string& contentName, const std::string& contentDescription);
    // The text after the last "." of a store address ("...id=org.quillora.tides" gives "tides").
    static std::string ProductSuffix(const std::string& product);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quillora
