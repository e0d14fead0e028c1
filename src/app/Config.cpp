/*
 * Answers configuration reads from two layers of text: overrides set at run time, then the
 * document held by the application root. Map parses that document on demand, GetConfigString picks
 * the layer, and the typed getters convert the text through ParseBool, ParseInt and ParseFloat.
 * Both layers live in one static State that Reset replaces. InstallRestApiSettings connects the
 * same reads to the server addresses.
 */
#include "app/Config.h"

#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "app/AppInfo.h"
#include "app/GameManager.h"
#include "app/LanguageTables.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/storage/Preferences.h"

namespace Quillora {

namespace {

// The transparent comparator std::less<> lets a string_view key be looked up without building a
// string first.
struct State {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::string, std::less<>> overrides;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Strings lose their JSON quotes, null becomes empty text, and other values keep their JSON form:
// 12 becomes "12", true becomes "true", and a nested object stays as compact JSON text.
std::map<std::string, std::string, std::less<>> Config::ParseDocument(std::string_view json) {
    std::map<std::string, std::string, std::less<>> out;
    // The last argument turns exceptions off, so malformed text gives a discarded value, which is
    // tested below.
    auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Platform::LogError("configJSON is not a JSON object; the local configuration is empty");
        return out;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string()) out[it.key()] = it->get<std::string>();
        else if (it->is_null()) out[it.key()] = "";
        else out[it.key()] = it->dump();
    }
    return out;
}

const std::map<std::string, std::string, std::less<>>* Config::Map() {
    State& s = state();
    if (!s.loaded) {
        // Before the root exists every key reads as absent, and the next read tries again.
        if (!GameManager::Instance) return nullptr;
        s.values = ParseDocument(GameManager::Instance->configJSON);
        // Set even when the document was invalid, so the error is logged once and not on each
        // read.
        s.loaded = true;
    }
    return &s.values;
}

std::string Config::GetConfigString(std::string_view key) {
    // Comes before Map so that an override works even while no application root exists.
    if (auto o = state().overrides.find(key); o != state().overrides.end()) return o->second;
    const auto* m = Map();
    if (!m) return "";
    auto it = m->find(key);
    return it == m->end() ? std::string() : it->second;
}

bool Config::GetConfigBool(std::string_view key) {
    if (!Map() && state().overrides.find(key) == state().overrides.end()) return false;
    std::string v = GetConfigString(key);
    if (Platform::Strings::Trim(v).empty()) return false;
    auto b = ParseBool(v);
    if (!b) {
        Platform::LogError("configJSON: \"" + std::string(key) + "\" is not a boolean: " + v);
        return false;
    }
    return *b;
}

// A missing or blank value gives 0 silently; text that is not an integer also gives 0 but is
// logged.
int Config::GetConfigInt(std::string_view key) {
    std::string v = GetConfigString(key);
    if (Platform::Strings::Trim(v).empty()) return 0;
    auto i = ParseInt(v);
    if (!i) {
        Platform::LogError("configJSON: \"" + std::string(key) + "\" is not an integer: " + v);
        return 0;
    }
    return *i;
}

// Falls back to 1 rather than 0, which leaves a scale unchanged.
float Config::GetConfigNPCScaleFactor() {
    std::string v = GetConfigString("npcScaleFactor");
    if (Platform::Strings::Trim(v).empty()) return 1.f;
    auto f = ParseFloat(v);
    if (!f) {
        Platform::LogError("configJSON: \"npcScaleFactor\" is not a number: " + v);
        return 1.f;
    }
    return *f;
}

// A key that is absent, null or empty reads as empty text, so all three cases lead to the default
// address.
std::string Config::GetConfigGameApiURL() {
    std::string v = GetConfigString("gameApi");
    return v.empty() ? DEFAULT_GAME_API_URL : v;
}

std::string Config::GetConfigDomainApiURL() {
    std::string v = GetConfigString("domain");
    return v.empty() ? DEFAULT_DOMAIN : v;
}

Api::RestApi::Settings Config::RestApiSettings() {
    Api::RestApi::Settings s;
    s.gameApiAddress = GetConfigGameApiURL();
    s.domain = GetConfigDomainApiURL();
    // The player's choice, else the device's language: the server answers in the language
    // the player reads.
    s.language = Localization::LanguageTables::GetLocaleCode();
    if (s.language.empty()) s.language = DEFAULT_LANGUAGE;
    s.appVersion = AppInfo::Version();
    s.platform = "android";
    return s;
}

// Hands over the function and not a finished Settings value, so a later override or language
// change shows the next time it is called.
void Config::InstallRestApiSettings() { Api::RestApi::SetSettingsSource(&Config::RestApiSettings); }

void Config::SetOverride(std::string key, std::string value) { state().overrides[std::move(key)] = std::move(value); }

// Also clears the loaded flag, so the next read parses the root's document again.
void Config::Reset() { state() = State{}; }

// Letter case is ignored, but only the two words count: "TRUE" is true, while "1" and "yes" give
// nullopt.
std::optional<bool> Config::ParseBool(std::string_view text) {
    std::string v = Platform::Strings::ToLower(Platform::Strings::Trim(text));
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

std::optional<int> Config::ParseInt(std::string_view text) {
    std::string_view v = Platform::Strings::Trim(text);
    // from_chars does not accept a leading plus sign, so it is removed here: "+7" reads as 7.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The end pointer must reach the end of the text, so "12px" and "12.5" are rejected. A number
    // too large for int sets ec and is rejected as well.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return out;
}

std::optional<float> Config::ParseFloat(std::string_view text) {
    // from_chars ignores the process locale, so "1.25" reads the same under a French locale.
    std::string_view v = Platform::Strings::Trim(text);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float out = 0;
    // The general format takes both fixed and exponent notation, so "1e2" reads as 100.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return out;
}

}  // namespace Quillora
