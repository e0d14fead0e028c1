/*
 * Turns a draw command into pixels of the target, touching only the given region. Draw filters out
 * commands with nothing to show, then picks the whole-pixel path or the per-pixel path by the
 * quad's shape. Both take texture pixels from the shared cache and end in the PixelRows kernels.
 * Bounds relies on the same shape test and snapping as the drawing, so its rectangle covers what
 * Draw can change.
 */
#include "platform/render/QuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/PixelRows.h"

namespace Platform {

namespace {

constexpr float kEps = 1e-3f;

// Halves go up for negative values too (2.5 gives 3, -2.5 gives -2), so moving a quad by whole
// pixels does not change its snapped size, and quads sharing an edge coordinate meet without a
// gap.
int Snap(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

// Mirrored quads pass as well: only corners on the same side are compared, not which side comes
// first.
bool AxisAligned(const DrawCmd& c) {
    const Vector2* q = c.quad;
    return std::fabs(q[0].y - q[1].y) < kEps && std::fabs(q[3].y - q[2].y) < kEps &&
           std::fabs(q[0].x - q[3].x) < kEps && std::fabs(q[1].x - q[2].x) < kEps;
}

// Rounds the edges, not the size: x from 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. A sliver
// from 3.1 to 3.4 gets width 0 and is not drawn.
RectInt SnappedRect(const DrawCmd& c) {
    int x0 = Snap(std::min(c.quad[0].x, c.quad[1].x)), x1 = Snap(std::max(c.quad[0].x, c.quad[1].x));
    int y0 = Snap(std::min(c.quad[0].y, c.quad[3].y)), y1 = Snap(std::max(c.quad[0].y, c.quad[3].y));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

RectInt Intersect(RectInt a, RectInt b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt Union(RectInt a, RectInt b) {
    // An empty rectangle must not take part, or its position, often 0,0, would stretch the result.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt QuadRasterizer::Bounds(const DrawCmd& cmd) {
    RectInt r;
    if (AxisAligned(cmd)) {
        r = SnappedRect(cmd);
    } else {
        float minX = cmd.quad[0].x, maxX = minX, minY = cmd.quad[0].y, maxY = minY;
        for (const auto& p : cmd.quad) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Rounded outwards with one more pixel of margin on each side.
        int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
        int x1 = static_cast<int>(std::ceil(maxX)) + 1, y1 = static_cast<int>(std::ceil(maxY)) + 1;
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (IsEmpty(r)) return {};
    return cmd.clipped ? Intersect(r, cmd.clip) : r;
}

void QuadRasterizer::Draw(Bitmap& target, const DrawCmd& cmd, RectInt region) {
    if (cmd.color.a <= 0.f) return;
    if (cmd.clipped) region = Intersect(region, cmd.clip);
    if (IsEmpty(region)) return;
    // A picture still being decoded is asked for by the texture cache, not read here.
    if (cmd.texture && (cmd.texture->width() <= 0 || cmd.texture->height() <= 0 || cmd.texture->failed())) return;
    if (AxisAligned(cmd)) DrawAxisAligned(target, cmd, region);
    else DrawGeneral(target, cmd, region);
}

void QuadRasterizer::DrawAxisAligned(Bitmap& target, const DrawCmd& cmd, RectInt region) {
    const RectInt dst = SnappedRect(cmd);
    RectInt draw = Intersect(dst, region);
    if (IsEmpty(draw)) return;
    const PixelRows::Tint tint = PixelRows::Tint::FromColor(cmd.color);
    if (tint.f[3] == 0) return;

    if (!cmd.texture) {
        // The tint factors are already multiplied by alpha, so they serve directly as the fill
        // pixel.
        const uint8_t premul[4] = {static_cast<uint8_t>(tint.f[0]), static_cast<uint8_t>(tint.f[1]),
                                   static_cast<uint8_t>(tint.f[2]), static_cast<uint8_t>(tint.f[3])};
        for (int y = draw.y; y < draw.y + draw.height; ++y)
            PixelRows::FillRow(target.Row(y) + draw.x * 4, draw.width, premul);
        return;
    }

    const Texture& tex = *cmd.texture;
    const int tw = tex.width(), th = tex.height();
    // Region edges in whole texels: uv.x 0.25 and width 0.5 on a texture 64 wide give 16 to 48.
    int sx0 = Snap(cmd.uv.x * tw), sx1 = Snap((cmd.uv.x + cmd.uv.width) * tw);
    int sy0 = Snap(cmd.uv.y * th), sy1 = Snap((cmd.uv.y + cmd.uv.height) * th);
    // Reversed UVs on a mirrored quad cancel out. This has to be read before the swaps below put
    // the edges in order.
    bool flipX = (sx1 < sx0) != (cmd.quad[1].x < cmd.quad[0].x);
    bool flipY = (sy1 < sy0) != (cmd.quad[3].y < cmd.quad[0].y);
    if (sx1 < sx0) std::swap(sx0, sx1);
    if (sy1 < sy0) std::swap(sy0, sy1);
    sx0 = std::clamp(sx0, 0, tw);
    sx1 = std::clamp(sx1, 0, tw);
    sy0 = std::clamp(sy0, 0, th);
    sy1 = std::clamp(sy1, 0, th);
    if (sx1 <= sx0 || sy1 <= sy0) return;

    // Source picture and the position of the destination's top-left corner inside it.
    const SoftwareTextureCache::Entry* src;
    int ox, oy;
    // Same size and not mirrored: the texture itself is used, with ox, oy pointing at the region
    // inside it.
    if (!flipX && !flipY && dst.width == sx1 - sx0 && dst.height == sy1 - sy0) {
        src = &cache_.Get(cmd.texture);
        ox = sx0;
        oy = sy0;
    } else {
        // A negative size marks mirroring. The key holds the full destination size, not the part
        // being drawn, so a partial redraw takes its pixels from the same scaled copy as a full
        // one.
        SoftwareTextureCache::ScaledKey key{tex.id(),
                                            tex.version(),
                                            sx0,
                                            sy0,
                                            sx1 - sx0,
                                            sy1 - sy0,
                                            flipX ? -dst.width : dst.width,
                                            flipY ? -dst.height : dst.height};
        src = &cache_.GetScaled(cmd.texture, key);
        ox = 0;
        oy = 0;
    }
    // Only the visible part of the picture is worth visiting.
    RectInt content = src->content;
    if (IsEmpty(content)) return;
    // From picture to screen coordinates: with dst.x 100 and ox 16, content starting at texel 20
    // starts at pixel 104.
    content.x += dst.x - ox;
    content.y += dst.y - oy;
    draw = Intersect(draw, content);
    if (IsEmpty(draw)) return;

    // Opaque pixels under a neutral tint replace the destination entirely, so copying equals
    // blending.
    const bool copy = src->opaque && tint.identity();
    for (int y = draw.y; y < draw.y + draw.height; ++y) {
        uint8_t* d = target.Row(y) + draw.x * 4;
        // The reverse mapping: pixel 104 reads texel 104 - 100 + 16 = 20. With repeatRow, row 0
        // serves every line.
        const uint8_t* s = src->premul.Row(src->repeatRow ? 0 : y - dst.y + oy) + (draw.x - dst.x + ox) * 4;
        if (copy) std::memcpy(d, s, static_cast<size_t>(draw.width) * 4);
        else PixelRows::BlendRow(d, s, draw.width, tint);
    }
}

// Works backwards from each pixel centre to its place in the quad, solving p = q0 + s·e1 + t·e2,
// with s running along the top edge and t down the left one. The corner quad[2] is not read here,
// so the shape drawn is a parallelogram.
void QuadRasterizer::DrawGeneral(Bitmap& target, const DrawCmd& cmd, RectInt region) {
    RectInt draw = Intersect(Bounds(cmd), region);
    if (IsEmpty(draw)) return;
    const Vector2 q0 = cmd.quad[0];
    const Vector2 e1 = cmd.quad[1] - q0, e2 = cmd.quad[3] - q0;
    const float det = e1.x * e2.y - e1.y * e2.x;
    // The determinant is the quad's signed area; a collapsed quad would divide by zero.
    if (std::fabs(det) < 1e-6f) return;
    const float inv = 1.f / det;
    PixelRows::Tint tint = PixelRows::Tint::FromColor(cmd.color);
    if (tint.f[3] == 0) return;

    const SoftwareTextureCache::Entry* src = cmd.texture ? &cache_.Get(cmd.texture) : nullptr;
    if (src && src->premul.empty()) return;  // on its way
    uint8_t solid[4] = {0, 0, 0, 0};
    if (!src) {
        for (int k = 0; k < 4; ++k) solid[k] = static_cast<uint8_t>(tint.f[k]);
        // The solid pixel already contains the tint; leaving it set would apply it twice in
        // BlendRow.
        tint = PixelRows::Tint{};
    }
    const int tw = src ? src->premul.width : 0, th = src ? src->premul.height : 0;
    std::vector<uint8_t> row(static_cast<size_t>(draw.width) * 4);
    for (int y = draw.y; y < draw.y + draw.height; ++y) {
        // The buffer is reused for each line. Pixels outside the quad stay fully transparent, so
        // blending leaves the target unchanged there.
        std::fill(row.begin(), row.end(), 0);
        for (int x = draw.x; x < draw.x + draw.width; ++x) {
            const float px = x + 0.5f - q0.x, py = y + 0.5f - q0.y;
            const float s = (px * e2.y - py * e2.x) * inv;
            const float t = (e1.x * py - e1.y * px) * inv;
            // Half-open ranges: a centre lying exactly on an edge shared by two quads, s = 1 in
            // one and s = 0 in the next, is drawn once.
            if (s < 0.f || s >= 1.f || t < 0.f || t >= 1.f) continue;
            uint8_t* o = &row[static_cast<size_t>(x - draw.x) * 4];
            if (!src) {
                std::memcpy(o, solid, 4);
                continue;
            }
            // Texel centres lie at halves, hence the shift: position 3.0 becomes 2.5, an even mix
            // of texels 2 and 3. The clamps keep reads inside the picture at its borders.
            float u = (cmd.uv.x + s * cmd.uv.width) * tw - 0.5f;
            float v = (cmd.uv.y + t * cmd.uv.height) * th - 0.5f;
            u = std::clamp(u, 0.f, static_cast<float>(tw - 1));
            v = std::clamp(v, 0.f, static_cast<float>(th - 1));
            int iu = static_cast<int>(u), iv = static_cast<int>(v);
            int iu1 = std::min(iu + 1, tw - 1), iv1 = std::min(iv + 1, th - 1);
            int fu = static_cast<int>((u - iu) * 256.f), fv = static_cast<int>((v - iv) * 256.f);
            const uint8_t* a = src->premul.Row(iv) + iu * 4;
            const uint8_t* b = src->premul.Row(iv) + iu1 * 4;
            const uint8_t* c = src->premul.Row(iv1) + iu * 4;
            const uint8_t* d = src->premul.Row(iv1) + iu1 * 4;
            for (int k = 0; k < 4; ++k) {
                int top = a[k] * (256 - fu) + b[k] * fu;
                int bot = c[k] * (256 - fu) + d[k] * fu;
                // Each pair of weights sums to 256, so both passes scale by 65536, which the shift
                // removes after adding half for rounding. Texels 100 and 200 with fu 128 and fv 0
                // give 150. Mixing premultiplied values keeps transparent texels from tinting the
                // edges.
                o[k] = static_cast<uint8_t>((top * (256 - fv) + bot * fv + (1 << 15)) >> 16);
            }
        }
        PixelRows::BlendRow(target.Row(y) + draw.x * 4, row.data(), draw.width, tint);
    }
}

}  // namespace Platform
