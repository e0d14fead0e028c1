#pragma once

#include <string>
#include <string_view>

namespace Quillora::Helpers {

// Removes leading and trailing white space from UTF-8 text: ASCII blanks and the Unicode
// space characters (no-break space, ideographic space…) a phone keyboard can produce.
std::string TrimWhiteSpace(std::string_view text);

}  // namespace Quillora::Helpers
