/*
 * Composites a DrawList on the CPU into a kept premultiplied bitmap. Render asks DamageTracker for
 * the changed rectangles, brings the per-layer effect buffers up to date, then RedrawRegion
 * repaints each rectangle, rasterizing plain layers and blending in the finished buffers of effect
 * layers. Buffers are matched to layers by index, so both steps must walk the same list.
 * ReadPixels converts back to straight alpha on a copy.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/ImageOps.h"
#include "platform/render/PixelRows.h"

namespace Platform {

namespace {

bool HasAnyEffect(const DrawLayer& layer) {
    return std::any_of(layer.effects.begin(), layer.effects.end(), [](const ImageEffect& e) { return e.amount > 0.f; });
}

// Blur mixes neighbouring pixels, so a layer using it cannot be rebuilt one rectangle at a time.
bool HasBlur(const DrawLayer& layer) {
    return std::any_of(layer.effects.begin(), layer.effects.end(),
                       [](const ImageEffect& e) { return e.amount > 0.f && e.kind == ImageEffect::Kind::Blur; });
}

// The region must lie inside the image; nothing is clipped here. Copying the four bytes into v
// keeps their order in memory whatever the machine's byte order.
void SetRegion(Bitmap& img, RectInt r, const uint8_t px[4]) {
    uint32_t v;
    std::memcpy(&v, px, 4);
    for (int y = r.y; y < r.y + r.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.Row(y)) + r.x;
        std::fill(row, row + r.width, v);
    }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) { Resize(width, height); }

void SoftwareRenderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // A resize to the current size keeps the picture and the effect buffers.
    if (width == frame_.width && height == frame_.height) return;
    frame_ = Bitmap(width, height, Color::Black());
    effectLayers_.clear();
    hasPrev_ = false;
}

// Redraws the layer inside region from transparent, applies the effects to a cropped copy and
// writes that back; the buffer outside region is left as it was.
void SoftwareRenderer::RebuildEffectLayer(const DrawLayer& layer, Bitmap& buffer, RectInt region) {
    static const uint8_t kClear[4] = {0, 0, 0, 0};
    SetRegion(buffer, region, kClear);
    for (const auto& cmd : layer.cmds) raster_.Draw(buffer, cmd, region);
    // The effects work on straight colour; the buffer stays premultiplied for compositing.
    Bitmap part = ImageOps::Crop(buffer, region);
    PixelRows::Unpremultiply(part);
    ImageOps::ApplyEffects(part, layer.effects);
    PixelRows::Premultiply(part);
    for (int y = 0; y < part.height; ++y)
        std::memcpy(buffer.Row(region.y + y) + region.x * 4, part.Row(y), static_cast<size_t>(part.width) * 4);
}

void SoftwareRenderer::RedrawRegion(const DrawList& list, RectInt region,
                                    const std::vector<std::vector<RectInt>>& bounds) {
    uint8_t clear[4];
    uint8_t straight[4] = {static_cast<uint8_t>(std::lround(Clamp01(list.clearColor.r) * 255)),
                           static_cast<uint8_t>(std::lround(Clamp01(list.clearColor.g) * 255)),
                           static_cast<uint8_t>(std::lround(Clamp01(list.clearColor.b) * 255)),
                           static_cast<uint8_t>(std::lround(Clamp01(list.clearColor.a) * 255))};
    PixelRows::PremultiplyPixel(straight, clear);
    SetRegion(frame_, region, clear);
    const PixelRows::Tint plain;
    for (size_t li = 0; li < list.layers.size(); ++li) {
        const DrawLayer& layer = list.layers[li];
        if (HasAnyEffect(layer)) {
            const Bitmap& buf = effectLayers_[li];
            for (int y = region.y; y < region.y + region.height; ++y)
                PixelRows::BlendRow(frame_.Row(y) + region.x * 4, buf.Row(y) + region.x * 4, region.width, plain);
            continue;
        }
        for (size_t ci = 0; ci < layer.cmds.size(); ++ci)
            if (!IsEmpty(Intersect(bounds[li][ci], region))) raster_.Draw(frame_, layer.cmds[ci], region);
    }
}

void SoftwareRenderer::Render(const DrawList& list) {
    const int w = frame_.width, h = frame_.height;
    const RectInt screen{0, 0, w, h};
    DamageTracker::Damage damage = DamageTracker::Compute(hasPrev_ && damageTracking_ ? &prev_ : nullptr, list, w, h);
    lastRegions_.clear();
    if (damageTracking_ && damage.empty()) return;
    std::vector<RectInt> regions = damage.full ? std::vector<RectInt>{screen} : damage.rects;

    // Buffers belong to layer positions; when the count changes all are dropped, and the size test
    // below then rebuilds them whole.
    if (effectLayers_.size() != list.layers.size()) effectLayers_.assign(list.layers.size(), Bitmap());
    for (size_t li = 0; li < list.layers.size(); ++li) {
        const DrawLayer& layer = list.layers[li];
        Bitmap& buf = effectLayers_[li];
        if (!HasAnyEffect(layer)) {
            // Dropping the buffer also forces a whole rebuild if the layer gets an effect again.
            buf = Bitmap();
            continue;
        }
        bool valid = buf.width == w && buf.height == h;
        if (!valid) buf = Bitmap(w, h);
        if (valid && !damage.full && !damage.layerChanged[li]) continue;
        if (!valid || damage.full || HasBlur(layer)) RebuildEffectLayer(layer, buf, screen);
        else
            for (const auto& r : regions) RebuildEffectLayer(layer, buf, r);
    }

    // Computed once because every region tests the same commands. Effect layers stay empty, as
    // RedrawRegion never reads theirs.
    std::vector<std::vector<RectInt>> bounds(list.layers.size());
    for (size_t li = 0; li < list.layers.size(); ++li) {
        if (HasAnyEffect(list.layers[li])) continue;
        bounds[li].reserve(list.layers[li].cmds.size());
        for (const auto& cmd : list.layers[li].cmds) bounds[li].push_back(QuadRasterizer::Bounds(cmd));
    }
    lastRedrawn_ = 0;
    for (const auto& r : regions) {
        RedrawRegion(list, r, bounds);
        lastRedrawn_ += static_cast<int64_t>(r.width) * r.height;
    }
    lastRegions_ = std::move(regions);
    prev_ = list;
    hasPrev_ = true;
    ++framesRendered_;
    // Not reached on an unchanged frame, so the cache ages its copies by drawn frames only.
    cache_.EndFrame();
}

bool SoftwareRenderer::ReadPixels(Bitmap& out) {
    if (frame_.empty()) return false;
    out = frame_;
    // Done on the copy: frame_ has to stay premultiplied for the next partial redraw.
    PixelRows::Unpremultiply(out);
    return true;
}

}  // namespace Platform
