#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/world/WorldRenderer.h"

namespace Platform {

// Draws a sprite in the world: sprite.rect / pixelsPerUnit world units at scale 1, placed so
// that the sprite's pivot sits on the object's origin. Flipping mirrors the picture about the
// pivot. Without a sprite nothing is drawn.
class SpriteRenderer : public ComponentT<SpriteRenderer, WorldRenderer> {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Size of the picture in world units before the object's scale; zero without a sprite.
    Vector2 LocalSize() const;
    // The four corners in world units (texture top-left, top-right, bottom-right, bottom-left).
    bool WorldCorners(Vector2 (&out)[4]) const;

    void AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const override;

    // Corners of a sprite in its local space, in texture order (top-left first), world units.
    static void LocalCorners(const Sprite& sprite, bool flipX, bool flipY, Vector2 (&out)[4]);
    // Normalised texture rectangle of the sprite (y down), as DrawCmd expects.
    static Rect UvRect(const Sprite& sprite);
};

}  // namespace Platform
