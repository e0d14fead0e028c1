/*
 * Checks language codes against a fixed list and completes two-letter prefixes from it.
 */
#include "util/Languages.h"

#include <array>

namespace quillora::server::util {

namespace {
constexpr std::array<std::string_view, 9> CODES = {"en-US", "fr-FR", "de-DE", "it-IT", "ja-JP", "pl-PL", "pt-BR", "ru-RU", "es-ES"};
}

bool IsKnownLanguage(std::string_view code)
{
    for (auto c : CODES)
        if (c == code)
            return true;
    return false;
}

std::string LanguageFromShortCode(std::string_view shortCode)
{
    // "pt" gives "pt-BR". No two entries share a prefix, so their order does not matter.
    for (auto c : CODES)
        if (c.substr(0, 2) == shortCode && shortCode.size() == 2)
            return std::string(c);
    // A full code is accepted too and comes back unchanged.
    if (IsKnownLanguage(shortCode))
        return std::string(shortCode);
    return {};
}

} // namespace quillora::server::util
