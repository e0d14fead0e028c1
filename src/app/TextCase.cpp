#include "app/TextCase.h"

#include <cctype>

#include "platform/gfx/TextUnits.h"

namespace Quillora::Localization {

char32_t TextCase::ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1: à..þ except the division sign; ÿ has its capital in Latin Extended-A.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A pairs capital/small; the two runs are offset by one around U+0138.
    if (c >= 0x100 && c <= 0x12F) return (c & 1) ? c - 1 : c;
    if (c == 0x131) return U'I';
    if (c >= 0x132 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c == 0x17F) return U'S';
    // Greek.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3CA || c == 0x3CB) return c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c >= 0x460 && c <= 0x4FF && c != 0x482 && !(c >= 0x483 && c <= 0x489)) {
        if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
        if (c == 0x4CF) return 0x4C0;
        return (c & 1) ? c - 1 : c;
    }
    // Full-width Latin, as typed on Japanese keyboards.
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

std::string TextCase::ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        if (s.compare(pos, 2, "{{") == 0) {
            size_t end = s.find("}}", pos + 2);
            if (end != std::string_view::npos) {
                out.append(s.substr(pos, end + 2 - pos));
                pos = end + 2;
                continue;
            }
        }
        if (s[pos] == '<') {
            size_t end = s.find('>', pos + 1);
            // Only a real tag ("<b>", "</color>", "<size=40>") is kept; a lone "<" is text.
            if (end != std::string_view::npos && end > pos + 1 &&
                (std::isalpha(static_cast<unsigned char>(s[pos + 1])) || s[pos + 1] == '/')) {
                out.append(s.substr(pos, end + 1 - pos));
                pos = end + 1;
                continue;
            }
        }
        char32_t cp = Platform::DecodeUtf8(s, pos);
        Platform::AppendUtf8(out, ToUpper(cp));
    }
    return out;
}

}  // namespace Quillora::Localization
