#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Quillora::Localization {

// The languages the game ships, which one is current, and their names. The player's
// choice is stored; without one the device's language decides.
class LanguageTables {
public:
    static constexpr const char* LOCALE_KEY = "_locale";
    static constexpr const char* DEFAULT_CODE = "en-US";
    static constexpr std::array<std::string_view, 9> CODES{"en-US", "fr-FR", "de-DE", "it-IT", "ja-JP",
                                                           "pl-PL", "pt-BR", "ru-RU", "es-ES"};

    // The stored "_locale" when present, else the device language's code.
    static std::string GetLocaleCode();
    static void SetLocaleCode(std::string_view code);
    // The device's language as one of CODES ("en-US" for any language the game does not ship).
    static std::string GetDeviceLocale();
    // The same table for a system language such as "fr-FR", "fr_CA" or "sv".
    static std::string CodeForSystemLanguage(std::string_view systemLanguage);
    // The English name of a code's language ("English" for anything unknown).
    static std::string GetLanguageName(std::string_view code);
};

}  // namespace Quillora::Localization
