#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// The game counts text in UTF-16 units (typewriter steps, emoji removal, input limits) while
// everything is stored and drawn as UTF-8. Invalid UTF-8 bytes and unpaired surrogates become
// U+FFFD when converting.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
size_t Utf16Length(std::string_view utf8);
// `count` UTF-16 units from unit `start`, clipped to the text. A surrogate pair cut in half
// reads as U+FFFD.
std::string Utf16Substring(std::string_view utf8, size_t start, size_t count = std::u16string::npos);

// Decodes one code point at `pos` and advances it; returns U+FFFD for a bad sequence.
char32_t DecodeUtf8(std::string_view utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace Platform
