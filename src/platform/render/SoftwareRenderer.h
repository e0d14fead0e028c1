#pragma once

#include <vector>

#include "platform/render/DamageTracker.h"
#include "platform/render/QuadRasterizer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareTextureCache.h"

namespace Platform {

// Offscreen renderer on the CPU: needs no display and no video driver (headless runs, tests,
// screenshots). Only the regions where the draw list changed since the previous frame are
// redrawn; the rest of the previous picture is kept.
class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);
    std::string Name() const override { return "software"; }
    int Width() const override { return frame_.width; }
    int Height() const override { return frame_.height; }
    void Resize(int width, int height) override;
    void Render(const DrawList& list) override;
    bool ReadPixels(Bitmap& out) override;
    std::vector<TexturePtr> TakeMissingPictures() override { return cache_.TakeMissing(); }

    // Off: every frame is drawn whole (for comparisons and measurements).
    void SetDamageTracking(bool on) { damageTracking_ = on; }
    // Pixels redrawn by the last Render call that drew anything.
    int64_t LastRedrawnPixels() const { return lastRedrawn_; }
    // Screen regions the last Render call redrew (none when the list was unchanged).
    const std::vector<RectInt>& LastRegions() const { return lastRegions_; }
    // The kept picture, premultiplied RGBA.
    const Bitmap& Frame() const { return frame_; }

private:
    void RedrawRegion(const DrawList& list, RectInt region, const std::vector<std::vector<RectInt>>& bounds);
    void RebuildEffectLayer(const DrawLayer& layer, Bitmap& buffer, RectInt region);

    Bitmap frame_;                      // premultiplied
    std::vector<Bitmap> effectLayers_;  // processed pixels of layers with effects, premultiplied
    DrawList prev_;
    bool hasPrev_ = false;
    bool damageTracking_ = true;
    int64_t lastRedrawn_ = 0;
    std::vector<RectInt> lastRegions_;
    SoftwareTextureCache cache_;
    QuadRasterizer raster_{cache_};
};

}  // namespace Platform
