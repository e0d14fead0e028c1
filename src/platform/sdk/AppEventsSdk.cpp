/*
 * Turns each application event into one JSON record and queues it on EventSink, whose worker
 * thread does the file writing.
 */
#include "platform/sdk/AppEventsSdk.h"

#include "platform/sdk/EventSink.h"

namespace Platform {

AppEventsSdk& AppEventsSdk::Instance() {
    static AppEventsSdk sdk;
    return sdk;
}

void AppEventsSdk::LogAppEvent(const std::string& name, double valueToSum,
                               const std::map<std::string, std::string>& parameters) {
    // Starting as an object makes an empty parameter map come out as {}, not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    EventSink::Instance().Write(
        {{"service", SERVICE}, {"kind", "app_event"}, {"name", name}, {"value", valueToSum}, {"params", params}});
}

}  // namespace Platform
