#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillora::server::content {

// The game's rules and the remote configuration the client fetches, both
// read from one file of the content folder (config.json).
struct GameRules {
    int dailyEnergyCeiling = 6;
    int startEnergyDaily = 6;
    int startEnergyPremium = 2;
    int startCoins = 50;
    int chapterVideoReward = 2;
    int maxErrorReports = 10000;
};

class GameConfig {
public:
    bool Load(const std::string& path, std::string& error);

    const GameRules& Rules() const { return rules_; }
    // The `ads` block of every session.
    const nlohmann::json& SessionAds() const { return sessionAds_; }
    // The remote configuration's payload, with the energy ceiling and the
    // chapter reward filled from the rules so the two can never disagree.
    const nlohmann::json& ConfigurationPayload() const { return configuration_; }
    const std::string& LanguageFileVersion() const { return languageFileVersion_; }

private:
    GameRules rules_;
    nlohmann::json sessionAds_;
    nlohmann::json configuration_;
    std::string languageFileVersion_ = "1";
};

} // namespace quillora::server::content
