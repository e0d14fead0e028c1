#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/world/Matrix2D.h"

namespace Platform {

// What a camera hands to the world renderers while it builds its layer:
// the mapping from world units to screen pixels (y down) and the screen size for culling.
struct WorldView {
    Matrix2D worldToScreen;
    Vector2 screenSize;
};

// Base of every component a camera draws (sprites, particles, skeletal characters).
// Cameras order them by sortingOrder, then depth (larger z first), then hierarchy order.
class WorldRenderer : public Component {
public:
    WorldRenderer() { AddRole(kRoleWorldRenderer); }
    int sortingOrder = 0;

    // Appends this renderer's quads, back to front, in screen pixels.
    virtual void AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const = 0;

protected:
    // Appends one textured quad whose texture rectangle `uv` (normalised, y down) is spread over
    // the corners given in world units, in the order of the texture's top-left, top-right,
    // bottom-right and bottom-left. Quads entirely outside the screen are skipped.
    static void AppendQuad(const WorldView& view, const Matrix2D& localToWorld, const TexturePtr& texture,
                           const Rect& uv, const Vector2 (&localCorners)[4], Color color, std::vector<DrawCmd>& out);
};

}  // namespace Platform
