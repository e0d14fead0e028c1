/*
 * Filters, trims, crops and scales RGBA bitmaps on the CPU, mostly in integer fixed point. The
 * colour filters edit pixels in place and leave alpha alone, whereas blurring and scaling treat
 * alpha like the other channels. ApplyEffects runs a list of effects through ApplyEffect, which
 * picks the filter and its strength. Blur can shrink the picture through Resize before the box
 * passes, and TrimTransparent finds the visible bounds and hands them to Crop.
 */
#include "platform/gfx/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// amount256 runs from 0 (keep from) to 256 (exactly to), so the result stays between the two.
// Mixing 100 towards 200 at 128 gives 150.
inline uint8_t Mix(uint8_t from, int to, int amount256) {
    return static_cast<uint8_t>(from + (((to - from) * amount256) >> 8));
}

// Scales to 256 rather than 255, so full strength reaches the target exactly after the shift by 8.
inline int Amount256(float amount) { return static_cast<int>(std::lround(Clamp01(amount) * 256.f)); }

// One box pass along a line of `n` pixels spaced `stride` bytes apart, with clamped edges.
void BoxLine(const uint8_t* in, uint8_t* out, int n, int stride, int radius) {
    // in and out must be different buffers, because the sliding sum still needs source pixels
    // whose output has already been written.
    const int window = 2 * radius + 1;
    // Fixed-point reciprocal keeps the inner loop free of divisions.
    const uint32_t recip = (1u << 24) / static_cast<uint32_t>(window);
    for (int c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        // Indices outside the line repeat the edge pixel. With radius 1 the first sum is pixel 0
        // twice plus pixel 1.
        for (int i = -radius; i <= radius; ++i) sum += in[std::clamp(i, 0, n - 1) * stride + c];
        for (int x = 0; x < n; ++x) {
            // Adds half before the shift to round. The sum is at most 255 * window, so the product
            // stays within 32 bits. For radius 1, a sum of 180 gives 60.
            out[x * stride + c] = static_cast<uint8_t>((sum * recip + (1u << 23)) >> 24);
            // Moves the window one pixel instead of summing it again, so the cost per pixel does
            // not grow with the radius. At x = 0 with radius 1, pixel 2 enters and one copy of
            // pixel 0 leaves.
            int addIdx = std::min(x + radius + 1, n - 1);
            int subIdx = std::max(x - radius, 0);
            sum += in[addIdx * stride + c];
            sum -= in[subIdx * stride + c];
        }
    }
}

}  // namespace

// A horizontal and a vertical pass together make a square box blur, and repeating them brings the
// result closer to a Gaussian. A zero or negative radius or iteration count leaves the picture
// unchanged.
void ImageOps::BlurInPlace(Bitmap& img, int radius, int iterations) {
    if (img.empty() || radius <= 0 || iterations <= 0) return;
    const int w = img.width, h = img.height;
    // Shared by the row and column passes, hence sized for the longer side.
    std::vector<uint8_t> line(static_cast<size_t>(std::max(w, h)) * 4);
    std::vector<uint8_t> column(static_cast<size_t>(h) * 4);
    for (int it = 0; it < iterations; ++it) {
        for (int y = 0; y < h; ++y) {
            uint8_t* row = img.Row(y);
            BoxLine(row, line.data(), w, 4, radius);
            std::memcpy(row, line.data(), static_cast<size_t>(w) * 4);
        }
        // Gather each column into a contiguous buffer so the pass reads memory linearly.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) std::memcpy(&column[static_cast<size_t>(y) * 4], img.Row(y) + x * 4, 4);
            BoxLine(column.data(), line.data(), h, 4, radius);
            for (int y = 0; y < h; ++y) std::memcpy(img.Row(y) + x * 4, &line[static_cast<size_t>(y) * 4], 4);
        }
    }
}

// The result keeps the reduced size, and radius counts pixels of that reduced picture. An 800x600
// source with downsample 2 comes back as 200x150.
Bitmap ImageOps::Blur(const Bitmap& src, float radius, int iterations, int downsample) {
    if (src.empty()) return src;
    downsample = std::clamp(downsample, 0, 6);
    Bitmap work = src;
    float r = radius;
    if (downsample > 0) {
        int w = std::max(1, src.width >> downsample), h = std::max(1, src.height >> downsample);
        work = Resize(src, w, h);
    }
    // At least one pixel, so a radius of 0 still blurs here, unlike in BlurInPlace.
    int ir = std::max(1, static_cast<int>(std::lround(r)));
    BlurInPlace(work, ir, std::max(1, iterations));
    return work;
}

void ImageOps::Grayscale(Bitmap& img, float amount) {
    const int a = Amount256(amount);
    if (a == 0) return;
    uint8_t* p = img.rgba.data();
    const size_t n = img.rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        // Rec. 601 luma in 8.8 fixed point (77 + 150 + 29 = 256).
        int y = (p[i] * 77 + p[i + 1] * 150 + p[i + 2] * 29) >> 8;
        p[i] = Mix(p[i], y, a);
        p[i + 1] = Mix(p[i + 1], y, a);
        p[i + 2] = Mix(p[i + 2], y, a);
    }
}

void ImageOps::Sepia(Bitmap& img, float amount) {
    const int a = Amount256(amount);
    if (a == 0) return;
    uint8_t* p = img.rgba.data();
    const size_t n = img.rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        // All three channels are read before any is written, since each output depends on all of
        // them.
        int r = p[i], g = p[i + 1], b = p[i + 2];
        // The classic sepia matrix, in 10-bit fixed point.
        int nr = std::min(255, (r * 402 + g * 787 + b * 194) >> 10);
        int ng = std::min(255, (r * 357 + g * 702 + b * 172) >> 10);
        int nb = std::min(255, (r * 279 + g * 547 + b * 134) >> 10);
        p[i] = Mix(p[i], nr, a);
        p[i + 1] = Mix(p[i + 1], ng, a);
        p[i + 2] = Mix(p[i + 2], nb, a);
    }
}

void ImageOps::ColorCurves(Bitmap& img, const std::vector<uint8_t>& r, const std::vector<uint8_t>& g,
                           const std::vector<uint8_t>& b, float amount) {
    const int a = Amount256(amount);
    if (a == 0) return;
    // Blend the curves with identity once, so the pixel loop is three lookups.
    std::array<uint8_t, 256> lut[3];
    const std::vector<uint8_t>* curves[3] = {&r, &g, &b};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) {
            // A curve with fewer than 256 entries counts as identity and leaves its channel
            // unchanged.
            int to = curves[c]->size() >= 256 ? (*curves[c])[v] : v;
            lut[c][v] = Mix(static_cast<uint8_t>(v), to, a);
        }
    uint8_t* p = img.rgba.data();
    const size_t n = img.rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        p[i] = lut[0][p[i]];
        p[i + 1] = lut[1][p[i + 1]];
        p[i + 2] = lut[2][p[i + 2]];
    }
}

TrimResult ImageOps::TrimTransparent(const Bitmap& src) {
    TrimResult res;
    // Bounds start inverted, so the first visible pixel sets them, and maxY stays -1 when nothing
    // is visible.
    int minX = src.width, minY = src.height, maxX = -1, maxY = -1;
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.Row(y);
        int first = -1, last = -1;
        for (int x = 0; x < src.width; ++x)
            if (row[x * 4 + 3]) {
                first = x;
                break;
            }
        if (first < 0) continue;
        // Scanning back from the right skips the inside of the row; it stops at first at the
        // latest, so last is always found.
        for (int x = src.width - 1; x >= first; --x)
            if (row[x * 4 + 3]) {
                last = x;
                break;
            }
        minY = std::min(minY, y);
        maxY = y;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
    }
    // A fully transparent or empty source returns the default result.
    if (maxY < 0) return res;
    res.offsetX = minX;
    res.offsetY = minY;
    // The bounds are inclusive, hence the + 1: columns 3 to 7 make a width of 5. The offsets
    // record where the trimmed part sat in the source.
    res.image = Crop(src, {minX, minY, maxX - minX + 1, maxY - minY + 1});
    return res;
}

// Keeps the overlap of the rectangle and the source, so the result can be smaller than asked. On a
// 100-pixel-wide source, x = -10 with width 50 yields columns 0 to 39. No overlap gives an empty
// bitmap.
Bitmap ImageOps::Crop(const Bitmap& src, RectInt r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(src.width, r.x + r.width), y1 = std::min(src.height, r.y + r.height);
    if (x1 <= x0 || y1 <= y0) return Bitmap();
    Bitmap out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) std::memcpy(out.Row(y - y0), src.Row(y) + x0 * 4, static_cast<size_t>(out.width) * 4);
    return out;
}

Bitmap ImageOps::Resize(const Bitmap& src, int width, int height) {
    if (src.empty() || width <= 0 || height <= 0) return Bitmap();
    if (width == src.width && height == src.height) return src;
    Bitmap out(width, height);
    const float sx = static_cast<float>(src.width) / width, sy = static_cast<float>(src.height) / height;
    // Precompute the horizontal taps once per column.
    std::vector<int> x0(width), x1(width), fx(width);
    for (int x = 0; x < width; ++x) {
        // Maps pixel centres, not corners, so the picture does not shift. Halving 4 columns puts
        // output 0 at 0.5, an equal mix of columns 0 and 1. Enlarging can give a negative position
        // at the left edge, which is held at 0.
        float u = std::max(0.f, (x + 0.5f) * sx - 0.5f);
        int i = std::min(static_cast<int>(u), src.width - 1);
        x0[x] = i;
        // The last column has no right neighbour and blends with itself.
        x1[x] = std::min(i + 1, src.width - 1);
        fx[x] = static_cast<int>((u - i) * 256.f);
    }
    for (int y = 0; y < height; ++y) {
        float v = std::max(0.f, (y + 0.5f) * sy - 0.5f);
        int j = std::min(static_cast<int>(v), src.height - 1);
        int j1 = std::min(j + 1, src.height - 1);
        int fy = static_cast<int>((v - j) * 256.f);
        const uint8_t* r0 = src.Row(j);
        const uint8_t* r1 = src.Row(j1);
        uint8_t* o = out.Row(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* a = r0 + x0[x] * 4;
            const uint8_t* b = r0 + x1[x] * 4;
            const uint8_t* c = r1 + x0[x] * 4;
            const uint8_t* d = r1 + x1[x] * 4;
            for (int k = 0; k < 4; ++k) {
                int top = a[k] * (256 - fx[x]) + b[k] * fx[x];
                int bot = c[k] * (256 - fx[x]) + d[k] * fx[x];
                // The two weight pairs multiply to 65536, hence the shift by 16, with half of that
                // added to round.
                o[x * 4 + k] = static_cast<uint8_t>((top * (256 - fy) + bot * fy + (1 << 15)) >> 16);
            }
        }
    }
    return out;
}

void ImageOps::ApplyEffect(Bitmap& img, const ImageEffect& e) {
    if (e.amount <= 0.f) return;
    switch (e.kind) {
        case ImageEffect::Kind::Grayscale:
            Grayscale(img, e.amount);
            break;
        case ImageEffect::Kind::Sepia:
            Sepia(img, e.amount);
            break;
        case ImageEffect::Kind::ColorCurves:
            ColorCurves(img, e.curveR, e.curveG, e.curveB, e.amount);
            break;
        case ImageEffect::Kind::Blur: {
            int radius = static_cast<int>(std::lround(e.blurSize));
            if (radius <= 0) break;
            // At full strength the original is not needed for mixing, so the copy is avoided.
            if (e.amount >= 1.f) {
                BlurInPlace(img, radius, std::max(1, e.blurIterations));
            } else {
                Bitmap blurred = img;
                BlurInPlace(blurred, radius, std::max(1, e.blurIterations));
                const int a = Amount256(e.amount);
                for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = Mix(img.rgba[i], blurred.rgba[i], a);
            }
            break;
        }
    }
}

// Order matters, because each effect works on the result of the one before.
void ImageOps::ApplyEffects(Bitmap& img, const std::vector<ImageEffect>& effects) {
    for (const auto& e : effects) ApplyEffect(img, e);
}

}  // namespace Platform
