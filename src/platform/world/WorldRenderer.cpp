/*
 * Projects a quad to screen pixels and appends it as a draw command unless it is fully transparent
 * or off screen.
 */
#include "platform/world/WorldRenderer.h"

#include <algorithm>

namespace Platform {

void WorldRenderer::AppendQuad(const WorldView& view, const Matrix2D& localToWorld, const TexturePtr& texture,
                               const Rect& uv, const Vector2 (&localCorners)[4], Color color,
                               std::vector<DrawCmd>& out) {
    if (color.a <= 0.f) return;
    // The right-hand matrix applies first: local to world, then world to screen.
    const Matrix2D toScreen = view.worldToScreen * localToWorld;
    Vector2 q[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        q[i] = toScreen.TransformPoint(localCorners[i]);
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    // The test uses the bounding box of the four corners, so a rotated quad may pass although no
    // part of it shows. A box that merely touches a screen edge is dropped.
    if (maxX <= 0 || maxY <= 0 || minX >= view.screenSize.x || minY >= view.screenSize.y) return;
    DrawCmd& cmd = out.emplace_back();
    cmd.texture = texture;
    // Records the texture's version at this moment; an untextured quad gets 0.
    cmd.textureVersion = texture ? texture->version() : 0;
    cmd.uv = uv;
    for (int i = 0; i < 4; ++i) cmd.quad[i] = q[i];
    cmd.color = color;
}

}  // namespace Platform
