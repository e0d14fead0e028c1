#pragma once

#include <string>
#include <string_view>

namespace Quillora {

// Every text shown to the player is a localisation key and goes through here. Until the
// language files are loaded this answers from a built-in English table; an unknown key
// reads as itself, so a missing translation is visible rather than blank.
std::string Localize(std::string_view key);

}  // namespace Quillora
