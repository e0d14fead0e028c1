#pragma once

#include <string>
#include <string_view>

namespace quillora::server::util {

// The language codes the client may put in front of every address.
bool IsKnownLanguage(std::string_view code);

// Short script prefix ("fr") to a full code ("fr-FR"); empty when unknown.
std::string LanguageFromShortCode(std::string_view shortCode);

} // namespace quillora::server::util
