#pragma once

#include <string>
#include <string_view>

namespace Quillora::Localization {

// Upper-casing of translated texts. Labels are capitalised in every language the game
// ships (accented Latin, Polish, Cyrillic, Greek), so plain ASCII upper-casing is not
// enough. "{{ name }}" placeholders and markup tags ("<b>", "</i>") are left as written:
// callers fill placeholders after the lookup, and the text element reads the tags.
class TextCase {
public:
    static std::string ToUpper(std::string_view utf8);
    static char32_t ToUpper(char32_t cp);
};

}  // namespace Quillora::Localization
