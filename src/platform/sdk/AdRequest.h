#pragma once

#include <map>
#include <string>

namespace Platform {

// What an advert load asks for besides the unit: network extras such as "npa" (non-personalised
// adverts, "1" or "0").
struct AdRequest {
    std::map<std::string, std::string> extras;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    std::string Extra(const std::string& key) const {
        auto it = extras.find(key);
        return it == extras.end() ? std::string() : it->second;
    }
};

}  // namespace Platform
