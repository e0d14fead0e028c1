/*
 * Generates rounded rectangles, outlines and circles and hands them out as SlicedSprite values.
 * Each shape function limits its sizes, forms a key from them and looks in one shared map; on a
 * miss it stores a sprite together with a function that paints the pixels later. FromName reaches
 * the same functions from a short text name. Sizes arrive in canvas units and are doubled to
 * texture pixels before painting.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform {

namespace {
// Generated pictures are drawn at twice their canvas size.
constexpr float kSupersample = 2.f;

std::map<std::string, SlicedSprite>& Cache() {
    static std::map<std::string, SlicedSprite> cache;
    return cache;
}

std::string Key(const char* kind, float a, float b, Color c) {
    char buf[128];
    // The limited sizes and the colour identify a picture: a radius of 24 gives a key starting
    // "rounded:24:0:". %g writes six significant digits, so sizes that differ only beyond them
    // share one entry.
    std::snprintf(buf, sizeof buf, "%s:%g:%g:%g,%g,%g,%g", kind, a, b, c.r, c.g, c.b, c.a);
    return buf;
}

// Takes pixels inside the edge as positive. A pixel centre on the edge gets 0.5, half a pixel
// inside gives 1 and half a pixel outside 0, which makes a ramp one pixel wide.
float Coverage(float edgeDistance) { return std::clamp(edgeDistance + 0.5f, 0.f, 1.f); }

// Distance from a pixel centre to the nearest corner centre of a rounded rectangle, 0 in the
// straight middle bands.
float CornerDistance(float x, float y, float w, float h, float r) {
    // With w = 98 and r = 48, x = 0.5 gives 47.5 and x = 49 gives 0. The outer terms are not both
    // positive as long as w is at least 2r.
    float dx = std::max({r - x, 0.f, x - (w - r)});
    float dy = std::max({r - y, 0.f, y - (h - r)});
    return std::sqrt(dx * dx + dy * dy);
}

// The pixels are drawn on the decoder's worker when the shape is first drawn (a screen built
// at start-up may not be shown for a long time); `draw` must depend only on its captures.
SlicedSprite Make(int size, float borderPx, std::function<Bitmap()> draw) {
    SlicedSprite s;
    auto tex = Texture::FromSource(size, size,
                                   [draw = std::move(draw)](std::string&) -> std::optional<Bitmap> { return draw(); });
    s.sprite = Sprite::Create(tex);
    s.border = {borderPx, borderPx, borderPx, borderPx};
    // The shape functions multiply their sizes by this same factor, so the border and the
    // multiplier must be changed together.
    s.pixelsPerUnitMultiplier = kSupersample;
    return s;
}

// Reads numbers separated by colons, "24:3" giving two. An empty text succeeds with a count of 0,
// so callers also check the count; numbers beyond maxCount leave text over and fail.
bool ParseNumbers(std::string_view text, float* out, int maxCount, int& count) {
    count = 0;
    while (!text.empty() && count < maxCount) {
        size_t colon = text.find(':');
        std::string_view part = text.substr(0, colon);
        float v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part must be a number, so "24px" is refused. !(v > 0) also catches NaN, which
        // v <= 0 would let through, and the 4096 limit bounds the bitmap a name can ask for.
        if (ec != std::errc() || p != part.data() + part.size() || !(v > 0) || v > 4096) return false;
        out[count++] = v;
        if (colon == std::string_view::npos) return true;
        text.remove_prefix(colon + 1);
    }
    return text.empty();
}
}  // namespace

void SlicedSprite::ApplyTo(Image& image) const {
    image.sprite = sprite;
    image.border = border;
    image.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    // A zero border, as circles have, selects plain drawing instead of slicing.
    image.type = border.IsZero() ? Image::Type::Simple : Image::Type::Sliced;
}

SlicedSprite UiSprites::RoundedRect(float radius, Color fill) {
    // Limited before the key is made, so radii of 0 and 0.5 share one entry.
    radius = std::max(radius, 0.5f);
    std::string key = Key("rounded", radius, 0, fill);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Rounded up so the slice border falls on a whole pixel. A radius of 24 gives r = 48 and a
    // side of 98, where columns 48 and 49 stretch.
    float r = std::ceil(radius * kSupersample);
    int size = static_cast<int>(r) * 2 + 2;  // two stretchable pixels between the corners
    // The captures are copies because painting happens after this function has returned.
    return cache[key] = Make(size, r, [size, r, fill] {
               Bitmap img(size, size, Color::Clear());
               for (int y = 0; y < size; ++y)
                   for (int x = 0; x < size; ++x) {
                       float d =
                           CornerDistance(x + 0.5f, y + 0.5f, static_cast<float>(size), static_cast<float>(size), r);
                       img.SetPixel(x, y, fill.WithAlpha(fill.a * Coverage(r - d)));
                   }
               return img;
           });
}

SlicedSprite UiSprites::RoundedOutline(float radius, float thickness, Color fill) {
    radius = std::max(radius, 0.5f);
    // The radius is raised first, so the upper bound here is never below 0.5, as std::clamp
    // requires. Capping the thickness at the radius keeps the inner radius from going negative.
    thickness = std::clamp(thickness, 0.5f, radius);
    std::string key = Key("outline", radius, thickness, fill);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    float r = std::ceil(radius * kSupersample);
    // Radius 24 and thickness 3 give an outer radius of 48 and an inner one of 42 texture pixels,
    // a ring 6 pixels wide.
    float inner = r - thickness * kSupersample;
    int size = static_cast<int>(r) * 2 + 2;
    return cache[key] = Make(size, r, [size, r, inner, fill] {
               Bitmap img(size, size, Color::Clear());
               for (int y = 0; y < size; ++y)
                   for (int x = 0; x < size; ++x) {
                       float d =
                           CornerDistance(x + 0.5f, y + 0.5f, static_cast<float>(size), static_cast<float>(size), r);
                       // The larger filled shape minus the smaller one. With radii 48 and 42, d =
                       // 45 gives 1 - 0 = 1 and d = 30 gives 1 - 1 = 0; both edges keep their soft
                       // ramp.
                       float a = Coverage(r - d) - Coverage(inner - d);
                       img.SetPixel(x, y, fill.WithAlpha(fill.a * std::clamp(a, 0.f, 1.f)));
                   }
               return img;
           });
}

SlicedSprite UiSprites::Circle(float diameter, Color fill) {
    diameter = std::max(diameter, 1.f);
    std::string key = Key("circle", diameter, 0, fill);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Large circles are soft glows and backdrops: 512 pixels scaled up look the same and cost
    // a quarter of a supersampled 1,120-pixel disc at start-up.
    int size = std::min(static_cast<int>(std::ceil(diameter * kSupersample)), 512);
    // The zero border makes ApplyTo treat the circle as a simple image. The size limit takes
    // effect above a diameter of 256 units.
    return cache[key] = Make(size, 0, [size, fill] {
               const float c = size / 2.f;
               Bitmap img(size, size, Color::Clear());
               // The colour bytes are the same for every pixel, transparent ones included; only
               // alpha varies, so they are computed once.
               const uint8_t rgb[3] = {static_cast<uint8_t>(std::lround(Clamp01(fill.r) * 255)),
                                       static_cast<uint8_t>(std::lround(Clamp01(fill.g) * 255)),
                                       static_cast<uint8_t>(std::lround(Clamp01(fill.b) * 255))};
               // One quadrant computed, mirrored into the other three.
               const int half = (size + 1) / 2;
               for (int y = 0; y < half; ++y)
                   for (int x = 0; x < half; ++x) {
                       float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                       auto a = static_cast<uint8_t>(std::lround(Clamp01(fill.a * Coverage(c - d)) * 255));
                       const int xs[2] = {x, size - 1 - x}, ys[2] = {y, size - 1 - y};
                       for (int yy : ys)
                           for (int xx : xs) {
                               // Pixels are written straight into the row as four bytes, red,
                               // green, blue, alpha.
                               uint8_t* px = img.Row(yy) + xx * 4;
                               px[0] = rgb[0];
                               px[1] = rgb[1];
                               px[2] = rgb[2];
                               px[3] = a;
                           }
                   }
               return img;
           });
}

bool UiSprites::FromName(std::string_view name, SlicedSprite& out) {
    // Removes the prefix only on a match, leaving just the numbers; otherwise the name stays whole
    // for the next test.
    auto take = [&](std::string_view prefix) {
        if (name.substr(0, prefix.size()) != prefix) return false;
        name.remove_prefix(prefix.size());
        return true;
    };
    float v[2];
    int n = 0;
    if (take("@rounded:")) {
        // On failure out is left as it was.
        if (!ParseNumbers(name, v, 1, n) || n != 1) return false;
        out = RoundedRect(v[0]);
        return true;
    }
    if (take("@outline:")) {
        if (!ParseNumbers(name, v, 2, n) || n != 2) return false;
        out = RoundedOutline(v[0], v[1]);
        return true;
    }
    if (take("@circle:")) {
        if (!ParseNumbers(name, v, 1, n) || n != 1) return false;
        out = Circle(v[0]);
        return true;
    }
    return false;
}

// The next request for a shape builds its sprite again.
void UiSprites::ClearCache() { Cache().clear(); }

}  // namespace Platform
