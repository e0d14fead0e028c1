#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"

namespace Platform {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextRequest {
    std::string utf8;
    std::string font = "Regular";  // "Regular", "Bold", "Italic", "BoldItalic" or a font file name
    float sizePx = 32;             // final pixel size (canvas font size × canvas scale)
    bool bold = false;
    bool italic = false;
    bool richText = true;   // <b>, <i>, <color=#RRGGBB[AA]>, <size=N>, <br>; "\n" always breaks lines
    float wrapWidthPx = 0;  // 0: no wrapping
    TextAlign align = TextAlign::UpperLeft;
    float lineSpacing = 1.0f;
    Color color = Color::White();  // spans without a colour tag use this
    float sizeTagScale = 1.f;      // converts <size=N> (canvas units) to pixels
    bool operator==(const TextRequest&) const = default;
};

struct TextResult {
    TexturePtr texture;  // tightly sized to the laid-out text; null for empty text
    Vector2 size{};      // pixels
    int lineCount = 0;
};

// Lays out and rasterizes text with the packed fonts. Safe on the main thread only.
class TextRasterizer {
public:
    static TextResult Render(const TextRequest& request);
    // Size the text would take, without rasterizing (for layout and content fitting).
    static Vector2 Measure(const TextRequest& request);
    static int CountLines(const TextRequest& request);
    // Top-left corner at which a laid-out block of `size` sits inside `box` for `align`
    // (the block is tightly sized; lines are already aligned inside it).
    static Vector2 PlaceInBox(Rect box, Vector2 size, TextAlign align);
    // Where fonts are looked up first (<dir>/fonts), before the system font folder.
    static void SetAssetsDir(const std::string& dir);
};

}  // namespace Platform
