#include "telemetry/AnalyticsManager.h"

#include "app/ManagerObject.h"
#include "platform/sdk/AppEventsSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"

namespace Quillora {

namespace {
Platform::Handle<AnalyticsManager>& analyticsInstance() {
    static Platform::Handle<AnalyticsManager> h;
    return h;
}
}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    return Helpers::FindOrCreateManager(analyticsInstance(), OBJECT_NAME);
}

bool AnalyticsManager::Exists() { return static_cast<bool>(analyticsInstance()); }

void AnalyticsManager::Awake() {
    if (!analyticsInstance()) analyticsInstance() = this;
}

void AnalyticsManager::OnDestroy() {
    if (analyticsInstance() == this) analyticsInstance().Reset();
}

void AnalyticsManager::Init() { Platform::GameAnalyticsSdk::Instance().Initialize(); }

std::string AnalyticsManager::DesignEventName(const std::string& contentName, const std::string& contentDescription) {
    return contentDescription.empty() ? contentName : contentName + ":" + contentDescription;
}

std::string AnalyticsManager::ProductSuffix(const std::string& product) {
    auto dot = product.rfind('.');
    return dot == std::string::npos ? product : product.substr(dot + 1);
}

void AnalyticsManager::TrackContentEvent(const std::string& contentName, const std::string& contentDescription) {
    Platform::AppEventsSdk::Instance().LogAppEvent(
        CONTENT_VIEW_EVENT, 1, {{CONTENT_TYPE_PARAM, contentName}, {DESCRIPTION_PARAM, contentDescription}});
    Platform::GameAnalyticsSdk::Instance().AddDesignEvent(DesignEventName(contentName, contentDescription));
}

void AnalyticsManager::TrackCrossPromoEvent(CrossPromoEvents eventType, const std::string& product) {
    const std::string name = CrossPromoEventName(eventType);
    Platform::AppEventsSdk::Instance().LogAppEvent(CONTENT_VIEW_EVENT, 1,
                                                   {{CONTENT_TYPE_PARAM, name}, {DESCRIPTION_PARAM, product}});
    Platform::GameAnalyticsSdk::Instance().AddDesignEvent(name + ":" + ProductSuffix(product));
}

}  // namespace Quillora
