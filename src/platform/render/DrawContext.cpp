/*
 * Turns a component's quads into draw commands on one layer. The clip stack and the accumulated
 * alpha are shared state that applies to each quad added after they are set, so every PushClip
 * needs its PopClip once the clipped content is drawn. Upright quads are cut here, geometry and
 * texture coordinates together; rotated ones keep their corners and take the clip rectangle along.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch at an edge count as not overlapping.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawContext::DrawContext(DrawLayer& layer, float canvasScale, Vector2 screenSizePx)
    : layer_(&layer), canvasScale_(canvasScale), screenSize_(screenSizePx) {
    clips_.reserve(8);
}

// Each entry is already cut by those below it, so the top alone is the effective clip and popping
// it restores the outer one.
void DrawContext::PushClip(const Rect& r) { clips_.push_back(clips_.empty() ? r : IntersectRects(clips_.back(), r)); }

void DrawContext::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// A sprite without a usable texture or region gets the whole 0..1 range, which also avoids
// dividing by zero. A 32x32 region at (64, 0) of a 128x64 texture gives {0.5, 0, 0.25, 0.5}.
Rect DrawContext::SpriteUV(const Sprite& sprite) {
    if (!sprite.texture || sprite.texture->width() <= 0 || sprite.texture->height() <= 0) return {0, 0, 1, 1};
    float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
    if (sprite.rect.width <= 0 || sprite.rect.height <= 0) return {0, 0, 1, 1};
    return {sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.width / tw, sprite.rect.height / th};
}

void DrawContext::AddQuad(const Rect& rectScreen, const Sprite& sprite, Color color) {
    AddQuad(rectScreen, sprite.texture, SpriteUV(sprite), color);
}

void DrawContext::AddQuad(const Rect& rectIn, const TexturePtr& texture, const Rect& uvIn, Color color) {
    color.a *= alpha_;
    if (color.a <= 0.f || rectIn.width <= 0.f || rectIn.height <= 0.f) return;
    Rect r = rectIn;
    Rect uv = uvIn;
    // The screen itself is the outermost clip, so quads wholly outside it are dropped even with an
    // empty stack.
    Rect bounds = clips_.empty() ? Rect{0, 0, screenSize_.x, screenSize_.y}
                                 : IntersectRects(clips_.back(), {0, 0, screenSize_.x, screenSize_.y});
    Rect cut = IntersectRects(r, bounds);
    if (cut.width <= 0.f || cut.height <= 0.f) return;
    // A quad from x = -50, 200 wide with u from 0 to 1, is cut to 150 wide: u then starts at 0.25
    // and spans 0.75.
    if (!(cut == r)) {
        // Cut the texture coordinates in the same proportion as the geometry.
        float u0 = uv.x + uv.width * (cut.x - r.x) / r.width;
        float v0 = uv.y + uv.height * (cut.y - r.y) / r.height;
        uv = {u0, v0, uv.width * cut.width / r.width, uv.height * cut.height / r.height};
        // Replaced last, since the lines above divide by the uncut size.
        r = cut;
    }
    DrawCmd cmd;
    cmd.texture = texture;
    cmd.textureVersion = texture ? texture->version() : 0;
    cmd.uv = uv;
    cmd.quad[0] = {r.x, r.y};
    cmd.quad[1] = {r.x + r.width, r.y};
    cmd.quad[2] = {r.x + r.width, r.y + r.height};
    cmd.quad[3] = {r.x, r.y + r.height};
    cmd.color = color;
    layer_->cmds.push_back(std::move(cmd));
}

void DrawContext::AddRotatedQuad(const Rect& r, Vector2 pivot, float degrees, const TexturePtr& texture, const Rect& uv,
                                 Color color) {
    // Whole turns take the upright path. This comes before the alpha multiplication because
    // AddQuad does its own; otherwise alpha would count twice.
    if (std::fmod(std::fabs(degrees), 360.f) < 1e-4f) {
        AddQuad(r, texture, uv, color);
        return;
    }
    color.a *= alpha_;
    if (color.a <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
    float rad = degrees * 3.14159265358979f / 180.f;
    float c = std::cos(rad), s = std::sin(rad);
    Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawCmd cmd;
    cmd.texture = texture;
    cmd.textureVersion = texture ? texture->version() : 0;
    cmd.uv = uv;
    for (int i = 0; i < 4; ++i) {
        Vector2 d = corners[i] - pivot;
        // With y pointing down this turns clockwise: at 90 degrees an offset of (1, 0) becomes (0,
        // 1), from right to below.
        cmd.quad[i] = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
    cmd.color = color;
    if (!clips_.empty()) {
        const Rect& k = clips_.back();
        if (k.width <= 0 || k.height <= 0) return;
        cmd.clipped = true;
        // Rounded outwards so partly covered edge pixels stay inside: a clip from 10.4 to 20.2
        // becomes 10 to 21, width 11.
        cmd.clip = {static_cast<int>(std::floor(k.x)), static_cast<int>(std::floor(k.y)),
                    static_cast<int>(std::ceil(k.x + k.width) - std::floor(k.x)),
                    static_cast<int>(std::ceil(k.y + k.height) - std::floor(k.y))};
    }
    layer_->cmds.push_back(std::move(cmd));
}

}  // namespace Platform
