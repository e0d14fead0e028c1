#include "content/GameConfig.h"

#include <fstream>
#include <sstream>

namespace quillora::server::content {

namespace {
bool ReadInt(const nlohmann::json& obj, const char* key, int& out, std::string& error)
{
    if (!obj.contains(key))
        return true;
    if (!obj[key].is_number_integer() || obj[key].get<long long>() < 0 || obj[key].get<long long>() > 1000000) {
        error = std::string("rules.") + key + " must be a whole number from 0 to 1000000";
        return false;
    }
    out = obj[key].get<int>();
    return true;
}
} // namespace

bool GameConfig::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    const auto rules = doc.value("rules", nlohmann::json::object());
    if (!ReadInt(rules, "daily_energy_ceiling", rules_.dailyEnergyCeiling, error) ||
        !ReadInt(rules, "start_energy_daily", rules_.startEnergyDaily, error) ||
        !ReadInt(rules, "start_energy_premium", rules_.startEnergyPremium, error) ||
        !ReadInt(rules, "start_coins", rules_.startCoins, error) ||
        !ReadInt(rules, "chapter_video_reward", rules_.chapterVideoReward, error) ||
        !ReadInt(rules, "max_error_reports", rules_.maxErrorReports, error)) {
        error = path + ": " + error;
        return false;
    }
    sessionAds_ = doc.value("session_ads", nlohmann::json::object());
    configuration_ = doc.value("configuration", nlohmann::json::object());
    if (!configuration_.is_object() || !configuration_.contains("game") || !configuration_["game"].is_object()) {
        error = path + ": configuration.game is missing";
        return false;
    }
    auto& game = configuration_["game"];
    game["ux"]["player"]["energy"]["daily"] = rules_.dailyEnergyCeiling;
    game["ux"]["plugins"]["rewards"]["gameplay"]["chapter"] = rules_.chapterVideoReward;
    if (configuration_.contains("language_file_version") && configuration_["language_file_version"].is_string())
        languageFileVersion_ = configuration_["language_file_version"].get<std::string>();
    configuration_["language_file_version"] = languageFileVersion_;
    return true;
}

} // namespace quillora::server::content
