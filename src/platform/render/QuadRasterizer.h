#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/render/DrawList.h"
#include "platform/render/SoftwareTextureCache.h"

namespace Platform {

// Draws DrawCmds into a premultiplied RGBA buffer. Unrotated quads (nearly all of them) snap to
// whole pixels and draw as row blends, from a resampled copy when scaled or mirrored; rotated
// or sheared quads are sampled per pixel with bilinear filtering.
class QuadRasterizer {
public:
    explicit QuadRasterizer(SoftwareTextureCache& cache) : cache_(cache) {}

    // Pixels the command can touch, its clip rectangle applied; may reach outside the screen.
    static RectInt Bounds(const DrawCmd& cmd);
    // Draws the part of `cmd` inside `region` (already inside the target).
    void Draw(Bitmap& target, const DrawCmd& cmd, RectInt region);

private:
    void DrawAxisAligned(Bitmap& target, const DrawCmd& cmd, RectInt region);
    void DrawGeneral(Bitmap& target, const DrawCmd& cmd, RectInt region);
    SoftwareTextureCache& cache_;
};

RectInt Intersect(RectInt a, RectInt b);
RectInt Union(RectInt a, RectInt b);
inline bool IsEmpty(RectInt r) { return r.width <= 0 || r.height <= 0; }

}  // namespace Platform
