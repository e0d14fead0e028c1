#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillora::Localization {

// Fills "{{ name }}" placeholders of a translated text. Translators are not always careful
// with the blanks inside the braces, so "{{name}}" and "{{  name }}" are filled too.
class Placeholders {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    static std::string Replace(std::string_view text, std::string_view name, std::string_view value);
    static std::string Replace(std::string_view text, const Values& values);
};

}  // namespace Quillora::Localization
