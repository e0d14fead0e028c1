#include "telemetry/PushNotificationManager.h"

#include "app/Config.h"
#include "app/GameManager.h"
#include "app/ManagerObject.h"
#include "app/PushTags.h"
#include "platform/core/Log.h"

namespace Quillora {

namespace {
Platform::Handle<PushNotificationManager>& pushInstance() {
    static Platform::Handle<PushNotificationManager> h;
    return h;
}
std::shared_ptr<PushRoutes>& routes() {
    static std::shared_ptr<PushRoutes> r;
    return r;
}
}  // namespace

PushNotificationManager& PushNotificationManager::Instance() {
    return Helpers::FindOrCreateManager(pushInstance(), OBJECT_NAME);
}

bool PushNotificationManager::Exists() { return static_cast<bool>(pushInstance()); }

void PushNotificationManager::SetRoutes(std::shared_ptr<PushRoutes> r) { routes() = std::move(r); }

void PushNotificationManager::Awake() {
    if (!pushInstance()) pushInstance() = this;
}

void PushNotificationManager::OnDestroy() {
    if (pushInstance() == this) {
        PushTags::SetSink(nullptr);
        pushInstance().Reset();
    }
}

void PushNotificationManager::Init() {
    std::string appId;
    if (Config::IS_DEV_MODE()) {
        appId = DEV_APP_ID;
    } else if (GameManager::Instance && GameManager::Instance->gameData &&
               GameManager::Instance->gameData->GetBigConfig()) {
        appId = GameManager::Instance->gameData->GetBigConfig()->payload.game.plugins.oneSignal.appId;
    }
    Platform::Handle<PushNotificationManager> self(this);
    Platform::PushNotificationSdk::Instance().StartInit(
        appId,
        [self](const Platform::PushNotificationSdk::Notification& n) {
            if (self) self->HandleNotificationOpened(n);
        },
        true);
    isInitialized = true;
    // Tags set before the service started are sent now, later ones as they change.
    for (const auto& [k, v] : PushTags::Recorded()) Platform::PushNotificationSdk::Instance().SendTag(k, v);
    PushTags::SetSink([self](const std::string& k, const std::string& v) {
        if (self) self->AddTag(k, v);
    });
}

void PushNotificationManager::AddTag(const std::string& key, const std::string& value) {
    if (!isInitialized) Init();
    Platform::PushNotificationSdk::Instance().SendTag(key, value);
}

void PushNotificationManager::HandleNotificationOpened(const Platform::PushNotificationSdk::Notification& result) {
    if (!GameManager::Instance || !GameManager::Instance->gameData) return;
    if (!GameManager::Instance->gameData->IsUserLoggedIn()) return;
    const auto& data = result.additionalData;
    if (!data.is_object() || !data.contains(PAGE_MEMBER) || !data[PAGE_MEMBER].is_string()) return;
    const std::string page = data[PAGE_MEMBER].get<std::string>();
    Platform::LogInfo("push notification opened, page " + page);
    auto r = routes();
    if (!r || !r->TabBarExists()) return;
    if (page == "FREEPA") r->OpenFreeEnergy();
    else if (page == "DRESSUP" && r->IsDressUpEnabled()) r->OpenDressUp();
}

}  // namespace Quillora
