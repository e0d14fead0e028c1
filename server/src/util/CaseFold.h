#pragma once

#include <string>

namespace quillora::server::util {

// Lower-cases every letter of a UTF-8 text, not only A to Z ("ÉLODIE" and "élodie" are one
// address). Bytes that are not valid UTF-8 are kept as they are.
std::string FoldCase(const std::string& utf8);

} // namespace quillora::server::util
