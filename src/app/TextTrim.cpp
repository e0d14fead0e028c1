/*
 * Strips white space from both ends of a UTF-8 string and returns the rest as a new string. One
 * loop moves a start offset forward by whole code points; a second moves an end offset back,
 * stepping over continuation bytes to find where the last code point starts. Text made up only of
 * spaces comes back empty.
 */
#include "app/TextTrim.h"

#include <cstdint>

namespace Quillora::Helpers {

namespace {

bool IsSpace(uint32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes the code point starting at i; a malformed byte counts as itself (never a space).
uint32_t DecodeAt(std::string_view s, size_t i, size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xE3 >> 4 is 0xE, so the bytes E3 80 80 are read as three
    // and decode to 0x3000, a space.
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    len = static_cast<size_t>(n);
    return c;
}

// Start of the code point that ends just before `end`.
size_t PrevStart(std::string_view s, size_t end) {
    size_t i = end - 1;
    while (i > 0 && end - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end) {
        size_t len = 1;
        if (!IsSpace(DecodeAt(text, begin, len))) break;
        begin += len;
    }
    while (end > begin) {
        size_t start = PrevStart(text, end);
        if (start < begin) start = begin;
        size_t len = 1;
        uint32_t c = DecodeAt(text, start, len);
        if (start + len != end || !IsSpace(c)) break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace Quillora::Helpers
