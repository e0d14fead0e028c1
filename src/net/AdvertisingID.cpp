#include "net/AdvertisingID.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace Quillora::Api {

namespace {

// An answer meant for an earlier Init (a restart of the start-up flow) is dropped.
int g_generation = 0;

}  // namespace

void AdvertisingID::Init() {
    // There is no platform device id on the desktop; the server also gets the unique
    // identifier of the device in the guest sign-in.
    device_id.clear();
    advertisingId.clear();
    const int generation = ++g_generation;
    Platform::DeviceInfo::RequestAdvertisingIdentifier([generation](std::string id, bool /*trackingEnabled*/) {
        if (generation != g_generation) return;
        OnAnswer(id, "");
    });
}

void AdvertisingID::OnAnswer(const std::string& id, const std::string& error) {
    // An empty identifier would hold the start-up wait forever, so it counts as no identifier.
    if (!error.empty() || id.empty()) {
        if (!error.empty()) Platform::LogWarning("advertising identifier unavailable: " + error);
        advertisingId = NO_IDENTIFIER;
        return;
    }
    advertisingId = id;
}

void AdvertisingID::Reset() {
    ++g_generation;
    advertisingId.clear();
    device_id.clear();
}

}  // namespace Quillora::Api
