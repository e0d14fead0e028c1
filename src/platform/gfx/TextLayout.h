#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/TextRasterizer.h"

struct _TTF_Font;

namespace Platform {

// Lines of styled pieces, positioned inside a tightly sized block. Measuring and drawing share
// this so a measured size is exactly the drawn size.
struct TextLayout {
    struct Piece {
        std::string text;
        _TTF_Font* font = nullptr;
        Color color;
        int x = 0;  // from the line's left edge
        int width = 0;
        int ascent = 0;
        bool space = false;
    };
    struct Line {
        std::vector<Piece> pieces;
        int x = 0;  // from the block's left edge (alignment)
        int y = 0;  // top, from the block's top edge
        int width = 0;
        int ascent = 0;
        int lineSkip = 0;
    };
    std::vector<Line> lines;
    int width = 0;
    int height = 0;

    static TextLayout Build(const TextRequest& request);
};

}  // namespace Platform
