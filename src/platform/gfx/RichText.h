#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    float sizePx = 32;
    bool operator==(const TextStyle&) const = default;
};

// A run of text in one style; `lineBreak` runs carry no text and end the current line.
struct TextSpan {
    std::string text;
    TextStyle style;
    bool lineBreak = false;
};

// Splits marked-up text into styled runs. Tags: <b>, <i>, <color=#RRGGBB[AA]>, <size=N> with
// their closing forms, nested; <br> and "\n" break lines. A tag that is not understood (or a
// closing tag with nothing open) stays in the text as typed, so stray '<' in a story line shows.
// `sizeScale` converts <size=N> from canvas units to pixels.
class RichText {
public:
    static std::vector<TextSpan> Parse(std::string_view utf8, const TextStyle& base, bool richText,
                                       float sizeScale = 1.f);
    static bool ParseHexColor(std::string_view hex, Color& out);  // "#RRGGBB" or "#RRGGBBAA"
};

}  // namespace Platform
