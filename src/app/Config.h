#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/RestApi.h"

namespace Quillora {

// The local configuration shipped with the build (the root's `configJSON`): server address,
// development switch and a few look-and-feel values. Every member is read as text. The
// document is parsed on the first read after the application root exists and kept for the run.
class Config {
public:
    // Used when "gameApi" or "domain" are empty: the reference server on this machine.
    static constexpr const char* DEFAULT_GAME_API_URL = "http://127.0.0.1:8080";
    static constexpr const char* DEFAULT_DOMAIN = "quillora";

    static std::string GetConfigString(std::string_view key);
    static bool GetConfigBool(std::string_view key);
    static int GetConfigInt(std::string_view key);
    static float GetConfigNPCScaleFactor();
    static std::string GetConfigGameApiURL();
    static std::string GetConfigDomainApiURL();
    static bool IS_DEV_MODE() { return GetConfigBool("devMode"); }

    // The addresses' language when no code is known at all (the player's choice, stored under
    // "_locale", comes first, then the device's language).
    static constexpr const char* DEFAULT_LANGUAGE = "en-US";
    static constexpr const char* KEY_LOCALE = "_locale";
    // What the server addresses are built from: game API address, domain, current language,
    // application version and platform, read afresh for every address.
    static Api::RestApi::Settings RestApiSettings();
    // Makes every server address follow the configuration and the current language.
    static void InstallRestApiSettings();

    // A value given on the command line (`--server`) wins over the document.
    static void SetOverride(std::string key, std::string value);
    // Forgets the parsed document and overrides (tests, a new root).
    static void Reset();

    // Parsing rules, shared with tests: whole text after trimming blanks, "." as the decimal
    // separator whatever the process locale. nullopt when the text is not a number.
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    // The document as a flat map; numbers and booleans become their JSON text.
    static std::map<std::string, std::string, std::less<>> ParseDocument(std::string_view json);

private:
    static const std::map<std::string, std::string, std::less<>>* Map();
};

}  // namespace Quillora
