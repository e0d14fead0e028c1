#pragma once

#include <cstdint>

#include "platform/gfx/Bitmap.h"

namespace Platform {

// Row kernels of the software renderer. Buffers hold premultiplied RGBA8, which makes "over"
// a multiply-add without a division per pixel. Every kernel gives the same bytes whether a
// pixel goes through the vector body or the scalar tail, so redrawing only part of a row
// reproduces a full redraw exactly.
namespace PixelRows {

// Tint factors in 0..255 applied to premultiplied colour: {r·a, g·a, b·a, a} of the tint.
struct Tint {
    uint16_t f[4] = {255, 255, 255, 255};
    bool identity() const { return f[0] == 255 && f[1] == 255 && f[2] == 255 && f[3] == 255; }
    static Tint FromColor(Color c);
};

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// dst = src·tint + dst·(1 − srcAlpha·tintAlpha), n pixels.
void BlendRow(uint8_t* dst, const uint8_t* src, int n, const Tint& tint);
// dst = colour + dst·(1 − colourAlpha); `premul` is a premultiplied pixel.
void FillRow(uint8_t* dst, int n, const uint8_t premul[4]);

void Premultiply(Bitmap& img);
void Unpremultiply(Bitmap& img);
// Premultiplied copy of a straight-alpha pixel.
void PremultiplyPixel(const uint8_t in[4], uint8_t out[4]);

}  // namespace PixelRows

}  // namespace Platform
