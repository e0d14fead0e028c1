/*
 * Decodes UTF-8 one code point at a time, lower-cases it and encodes it again. ASCII letters are
 * handled by arithmetic, the rest by the C library under a fixed locale, so the process's own
 * locale has no influence.
 */
#include "util/CaseFold.h"

#include <cwctype>
#include <locale.h>

namespace quillora::server::util {

namespace {

locale_t Utf8Locale()
{
    // Created on the first call and kept for the life of the process. If the system lacks this
    // locale the result is null, and FoldCase then changes ASCII letters only.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

void Append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string FoldCase(const std::string& utf8)
{
    locale_t locale = Utf8Locale();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and 0 marks a byte that cannot start a sequence. "É" is
        // C3 89: length 2, c = 3, then (3 << 6) | 9 = 0xC9, which folds to 0xE9 and is written as
        // C3 A9.
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
            valid = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not letters: keep the byte.
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The test of valid comes first, so a length of 0 never reaches the range checks.
        if (!valid || c < minimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out += static_cast<char>(b);
            // Just one byte is passed over, so decoding resumes at the very next one.
            ++i;
            continue;
        }
        char32_t lower = c;
        if (c < 0x80)
            lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        else if (locale)
            lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
        Append(out, lower);
        i += length;
    }
    return out;
}

} // namespace quillora::server::util
