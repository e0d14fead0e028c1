/*
 * Picks the current locale code and translates between system languages, codes and names by
 * scanning one fixed table. Each lookup ends in an English fallback, so callers get a usable value
 * for unknown input.
 */
#include "app/LanguageTables.h"

#include <cctype>

#include "platform/device/DeviceInfo.h"
#include "platform/storage/Preferences.h"

namespace Quillora::Localization {

namespace {

struct Entry {
    std::string_view language;  // ISO 639-1
    std::string_view code;
    std::string_view name;
};

// CODES in the header is a separate list of the same codes; a language added to one must be added
// to the other.
constexpr std::array<Entry, 9> TABLE{{
    {"en", "en-US", "English"},
    {"fr", "fr-FR", "French"},
    {"de", "de-DE", "German"},
    {"it", "it-IT", "Italian"},
    {"ja", "ja-JP", "Japanese"},
    {"pl", "pl-PL", "Polish"},
    {"pt", "pt-BR", "Portuguese"},
    {"ru", "ru-RU", "Russian"},
    {"es", "es-ES", "Spanish"},
}};

}  // namespace

std::string LanguageTables::GetLocaleCode() {
    auto& prefs = Platform::Preferences::Instance();
    std::string stored = prefs.GetString(LOCALE_KEY);
    // An empty stored value counts as no choice.
    if (!stored.empty()) return stored;
    return GetDeviceLocale();
}

void LanguageTables::SetLocaleCode(std::string_view code) {
    Platform::Preferences::Instance().SetString(LOCALE_KEY, code);
}

std::string LanguageTables::GetDeviceLocale() { return CodeForSystemLanguage(Platform::DeviceInfo::SystemLanguage()); }

std::string LanguageTables::CodeForSystemLanguage(std::string_view systemLanguage) {
    std::string language;
    for (char c : systemLanguage) {
        // Only the part before the first separator is compared: "fr_CA" becomes "fr" and yields
        // "fr-FR", while "sv" matches no row and yields DEFAULT_CODE.
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // The cast matters because tolower is undefined for negative char values.
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Entry& e : TABLE)
        if (e.language == language) return std::string(e.code);
    return DEFAULT_CODE;
}

std::string LanguageTables::GetLanguageName(std::string_view code) {
    // Needs the exact code, so "fr-CA" is not found here.
    for (const Entry& e : TABLE)
        if (e.code == code) return std::string(e.name);
    return "English";
}

}  // namespace Quillora::Localization
