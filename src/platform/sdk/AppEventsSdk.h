#pragma once

#include <map>
#include <string>

namespace Platform {

// Stand-in for the social network's application events: each event, with its value and
// parameters, goes to the local event sink instead of the network.
class AppEventsSdk {
public:
    static constexpr const char* SERVICE = "social-network";

    static AppEventsSdk& Instance();

    void LogAppEvent(const std::string& name, double valueToSum, const std::map<std::string, std::string>& parameters);
};

}  // namespace Platform
