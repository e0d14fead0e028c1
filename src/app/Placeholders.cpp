/*
 * Fills named placeholders in a text from a list of name and value pairs. Both Replace forms end
 * in Fill, which copies the plain stretches and swaps in the values from left to right.
 */
#include "app/Placeholders.h"

namespace Quillora::Localization {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One pass over the text, so a value that happens to contain braces is never filled again.
std::string Fill(std::string_view text, const Placeholders::Values& values) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find("{{", pos);
        if (open == std::string_view::npos) break;
        size_t close = text.find("}}", open + 2);
        // An opening without a closing pair ends the search, and the rest is copied as written.
        if (close == std::string_view::npos) break;
        // Trims blanks from both ends: in "{{ name }}" b goes from 2 to 3 and e from 8 to 7,
        // leaving "name".
        size_t b = open + 2, e = close;
        while (b < e && IsBlank(text[b])) ++b;
        while (e > b && IsBlank(text[e - 1])) --e;
        std::string_view name = text.substr(b, e - b);
        out.append(text.substr(pos, open - pos));
        const std::string* value = nullptr;
        // No early exit, so the last of several pairs with the same name wins.
        for (const auto& pair : values)
            if (pair.first == name) value = &pair.second;
        // An unknown name keeps its braces and blanks, so it stays visible in the result.
        if (value) out.append(*value);
        else out.append(text.substr(open, close + 2 - open));
        pos = close + 2;
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::string Placeholders::Replace(std::string_view text, std::string_view name, std::string_view value) {
    return Fill(text, {{std::string(name), std::string(value)}});
}

std::string Placeholders::Replace(std::string_view text, const Values& values) { return Fill(text, values); }

}  // namespace Quillora::Localization
