/*
 * Draws one quad over the resolved screen rectangle; without a texture, uvRect is ignored.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"

namespace Platform {

void RawImage::Draw(DrawContext& ctx) {
    ctx.AddQuad(transform().screenRect, texture, texture ? uvRect : Rect{0, 0, 1, 1}, DrawColor());
}

}  // namespace Platform
