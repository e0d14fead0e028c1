#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quillora {

// Every text shown to the player is a localisation key and goes through here: once the
// localization manager exists it answers from the dictionary of the current language, as
// written (not upper-cased). Before that a built-in English table answers; an unknown key
// reads as itself, so a missing translation is visible rather than blank.
std::string Localize(std::string_view key);

// The keys of the built-in table (every dictionary must know them too).
std::vector<std::string> LocalizeFallbackKeys();

}  // namespace Quillora
