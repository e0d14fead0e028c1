/*
 * Draws laid-out text into a bitmap and wraps it in a texture, or reports just its size or line
 * count. Render, Measure and CountLines each build the layout afresh from the request, so their
 * answers agree for equal requests. Render has SDL_ttf draw each piece in white, and Composite
 * uses the coverage to blend in the piece's own colour. PlaceInBox is a separate step for
 * positioning the finished block.
 */
#include "platform/gfx/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/TextLayout.h"

namespace Platform {

namespace {

// Draws one white-glyph surface tinted by `color` onto the block with straight-alpha "over".
void Composite(Bitmap& dst, SDL_Surface* glyphs, int ox, int oy, Color color) {
    SDL_Surface* s = glyphs;
    // The loop reads coverage from the top byte of each pixel, which needs this format. A
    // converted copy is freed here, while the surface passed in stays with the caller.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!s) return;
    }
    const int cr = static_cast<int>(std::lround(Clamp01(color.r) * 255));
    const int cg = static_cast<int>(std::lround(Clamp01(color.g) * 255));
    const int cb = static_cast<int>(std::lround(Clamp01(color.b) * 255));
    const int ca = static_cast<int>(std::lround(Clamp01(color.a) * 255));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint8_t* row = dst.Row(dy);
        for (int x = 0; x < s->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            // Adding 127 rounds the division to nearest: coverage 200 with colour alpha 128 gives
            // 25727 / 255 = 100.
            int a = static_cast<int>((src[x] >> 24) * ca + 127) / 255;
            if (a == 0) continue;
            uint8_t* d = row + dx * 4;
            int da = d[3];
            if (da == 0 || a == 255) {
                d[0] = static_cast<uint8_t>(cr);
                d[1] = static_cast<uint8_t>(cg);
                d[2] = static_cast<uint8_t>(cb);
                d[3] = static_cast<uint8_t>(a);
                continue;
            }
            // Straight alpha: out = src·a + dst·da·(1−a), divided by the resulting alpha.
            int keep = da * (255 - a) / 255;
            // a is at least 1 here, so the division below is never by zero. Red with a = 128 over
            // opaque black gives keep 127, oa 255 and a red value of 128.
            int oa = a + keep;
            d[0] = static_cast<uint8_t>((cr * a + d[0] * keep) / oa);
            d[1] = static_cast<uint8_t>((cg * a + d[1] * keep) / oa);
            d[2] = static_cast<uint8_t>((cb * a + d[2] * keep) / oa);
            d[3] = static_cast<uint8_t>(oa);
        }
    }
    SDL_UnlockSurface(s);
    if (s != glyphs) SDL_FreeSurface(s);
}

}  // namespace

TextResult TextRasterizer::Render(const TextRequest& request) {
    TextLayout layout = TextLayout::Build(request);
    TextResult result;
    result.size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    result.lineCount = static_cast<int>(layout.lines.size());
    // Text made up of just a newline has two lines and a height but no width, so it returns its
    // size and count with a null texture.
    if (layout.width <= 0 || layout.height <= 0) return result;
    Bitmap block(layout.width, layout.height);
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : layout.lines) {
        for (const auto& p : line.pieces) {
            if (p.space || p.text.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), white);
            if (!s) continue;
            // Pieces share a baseline: with a line ascent of 30, a piece of ascent 20 is drawn 10
            // pixels lower.
            Composite(block, s, line.x + p.x, line.y + line.ascent - p.ascent, p.color);
            SDL_FreeSurface(s);
        }
    }
    result.texture = Texture::FromImage(std::move(block));
    return result;
}

Vector2 TextRasterizer::Measure(const TextRequest& request) {
    TextLayout layout = TextLayout::Build(request);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

int TextRasterizer::CountLines(const TextRequest& request) {
    return static_cast<int>(TextLayout::Build(request).lines.size());
}

Vector2 TextRasterizer::PlaceInBox(Rect box, Vector2 size, TextAlign align) {
    // Relies on TextAlign listing its values row by row, three to a row. MiddleRight is 5, so col
    // 2 takes the full spare width and row 1 half the spare height. A block larger than the box
    // gets a negative share and sticks out. Rounding keeps the corner on whole pixels.
    int i = static_cast<int>(align);
    int col = i % 3, row = i / 3;
    float x = box.x + (box.width - size.x) * (col * 0.5f);
    float y = box.y + (box.height - size.y) * (row * 0.5f);
    return {std::round(x), std::round(y)};
}

void TextRasterizer::SetAssetsDir(const std::string& dir) { FontCache::SetAssetsDir(dir); }

}  // namespace Platform
