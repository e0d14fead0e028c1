/*
 * Fills a pixel buffer and converts single pixels between float colours and bytes, addressing them
 * through Row; coordinates are not range-checked, so callers must stay inside.
 */
#include "platform/gfx/Bitmap.h"

#include <cmath>

namespace Platform {

namespace {
// Clamping stops out-of-range values from wrapping; 0.5 gives 127.5, rounded to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }
}  // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) rgba[i + k] = px[k];
}

Color Bitmap::GetPixel(int x, int y) const {
    const uint8_t* p = Row(y) + x * 4;
    return Color::RGBA8(p[0], p[1], p[2], p[3]);
}

void Bitmap::SetPixel(int x, int y, Color c) {
    uint8_t* p = Row(y) + x * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace Platform
