#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/render/DrawList.h"

namespace Platform {

// The picture's opaque part after cutting away fully transparent borders.
struct TrimResult {
    Bitmap image;
    int offsetX = 0;  // where image's top-left sits inside the original
    int offsetY = 0;
};

// CPU picture operations: the image effects of cameras, the blurred background copy, and
// helpers that make pictures cheaper to draw.
class ImageOps {
public:
    // Separable box blur of `radius` pixels, repeated `iterations` times (three passes of a box
    // approach a Gaussian). With downsample d > 0 the work happens at 1/2^d size and the result
    // keeps that smaller size, which is what the blurred background layer shows (scaled up);
    // the radius is then in pixels of the smaller picture.
    static Bitmap Blur(const Bitmap& src, float radius, int iterations, int downsample = 0);
    static void BlurInPlace(Bitmap& img, int radius, int iterations);

    static void Grayscale(Bitmap& img, float amount = 1.f);
    static void Sepia(Bitmap& img, float amount = 1.f);
    // 256-entry lookup per channel; an empty curve leaves its channel alone.
    static void ColorCurves(Bitmap& img, const std::vector<uint8_t>& r, const std::vector<uint8_t>& g,
                            const std::vector<uint8_t>& b, float amount = 1.f);

    // Cuts away fully transparent rows and columns at the borders. An image with no visible
    // pixel trims to an empty image at offset (0, 0).
    static TrimResult TrimTransparent(const Bitmap& src);
    static Bitmap Resize(const Bitmap& src, int width, int height);  // bilinear
    // Copies a rectangle out of an image; the rectangle is clipped to the image.
    static Bitmap Crop(const Bitmap& src, RectInt r);

    // Applies a camera's effects in order. Effects with amount 0 are skipped.
    static void ApplyEffects(Bitmap& img, const std::vector<ImageEffect>& effects);
    static void ApplyEffect(Bitmap& img, const ImageEffect& effect);
};

}  // namespace Platform
