/*
 * Turns a sprite into a textured quad. LocalCorners works out where its edges lie around the
 * pivot, UvRect which part of the texture it shows, and AppendDrawCmds hands both to AppendQuad
 * together with the object's matrix. WorldCorners takes the same corners through that matrix for
 * callers that need positions and no draw command.
 */
#include "platform/world/SpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/world/WorldTransform.h"

namespace Platform {

void SpriteRenderer::LocalCorners(const Sprite& sprite, bool flipX, bool flipY, Vector2 (&out)[4]) {
    // A pixelsPerUnit of zero or less falls back to 100, so the divisions stay valid; LocalSize
    // repeats the rule and must agree with it.
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f;
    const float w = sprite.rect.width / ppu;
    const float h = sprite.rect.height / ppu;
    float left = -sprite.pivot.x * w, right = left + w;
    float bottom = -sprite.pivot.y * h, top = bottom + h;
    // The edges change sign but the corner order below stays, so the picture mirrors about the
    // pivot: width 2 with pivot.x 0.25 spans -0.5 to 1.5, flipped 0.5 to -1.5.
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        bottom = -bottom;
        top = -top;
    }
    out[0] = {left, top};
    out[1] = {right, top};
    out[2] = {right, bottom};
    out[3] = {left, bottom};
}

Rect SpriteRenderer::UvRect(const Sprite& sprite) {
    // Without a usable texture size the full unit rectangle is returned, which avoids a division
    // by zero.
    if (!sprite.texture || sprite.texture->width() <= 0 || sprite.texture->height() <= 0) return {0, 0, 1, 1};
    const float tw = static_cast<float>(sprite.texture->width());
    const float th = static_cast<float>(sprite.texture->height());
    return {sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.width / tw, sprite.rect.height / th};
}

Vector2 SpriteRenderer::LocalSize() const {
    if (!sprite) return {0, 0};
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    return {sprite->rect.width / ppu, sprite->rect.height / ppu};
}

// Returns false and leaves out untouched when the sprite or the object is absent.
bool SpriteRenderer::WorldCorners(Vector2 (&out)[4]) const {
    if (!sprite || !gameObject()) return false;
    Vector2 local[4];
    LocalCorners(*sprite, flipX, flipY, local);
    const Matrix2D m = WorldTransform::LocalToWorld(*gameObject());
    for (int i = 0; i < 4; ++i) out[i] = m.TransformPoint(local[i]);
    return true;
}

void SpriteRenderer::AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const {
    if (!sprite || !sprite->texture || !gameObject()) return;
    Vector2 local[4];
    LocalCorners(*sprite, flipX, flipY, local);
    AppendQuad(view, WorldTransform::LocalToWorld(*gameObject()), sprite->texture, UvRect(*sprite), local, color, out);
}

}  // namespace Platform
