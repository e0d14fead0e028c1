/*
 * Draws a sprite or a plain colour into the rectangle laid out for the object, and reports the
 * sprite's size to the layout. Draw picks one way to draw and returns: a rotated quad, a partial
 * fill, a solid colour, nine slices or a single quad. It works on screenRect, so layout must have
 * run first. Borders and sprite sizes are in sprite pixels and are divided by
 * pixelsPerUnitMultiplier, with 1 standing in when that is zero or less.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"

namespace Platform {

void Image::SetNativeSize() {
    if (!sprite) return;
    float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    RectTransform& t = transform();
    // Bringing the anchors together removes any stretching, so sizeDelta alone sets the size.
    t.anchorMax = t.anchorMin;
    t.sizeDelta = {sprite->rect.width / m, sprite->rect.height / m};
}

void Image::JoinLayout(LayoutNode& node) {
    // A node has two source slots; the first free one is taken, and with both in use the image
    // adds no size.
    if (!node.sources[0]) node.sources[0] = this;
    else if (!node.sources[1]) node.sources[1] = this;
}

LayoutSizes Image::CalculateLayoutSizes(int axis, Vector2, float) {
    LayoutSizes s;
    if (!sprite) return s;
    float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    s.preferred = (axis == 0 ? sprite->rect.width : sprite->rect.height) / m;
    // A sliced image can shrink to its borders but no further: borders of 16 and 16 with a
    // multiplier of 2 give a minimum of 16.
    if (type == Type::Sliced) s.min = (axis == 0 ? border.left + border.right : border.top + border.bottom) / m;
    return s;
}

void Image::Draw(DrawContext& ctx) {
    const RectTransform& t = transform();
    Rect r = t.screenRect;
    if (r.width <= 0 || r.height <= 0) return;
    Color c = DrawColor();
    bool hasTexture = sprite && sprite->texture;
    if (t.localRotation != 0.f && type != Type::Sliced) {
        // Pivots count upwards while screen y grows downwards, hence 1 - pivot.y: a pivot y of 0
        // is the bottom edge.
        Vector2 pivot{r.x + r.width * t.pivot.x, r.y + r.height * (1.f - t.pivot.y)};
        // Positive rotation turns counter-clockwise as the layout sees it (y up).
        ctx.AddRotatedQuad(r, pivot, -t.localRotation, hasTexture ? sprite->texture : nullptr,
                           hasTexture ? DrawContext::SpriteUV(*sprite) : Rect{0, 0, 1, 1}, c);
        return;
    }
    // Comes before the texture test because DrawFilled also handles a plain colour.
    if (type == Type::Filled) {
        DrawFilled(ctx, r, c);
        return;
    }
    if (!hasTexture) {
        ctx.AddSolid(r, c);
        return;
    }
    if (type == Type::Sliced && !border.IsZero()) {
        DrawSliced(ctx, r, t.lossyScale, c);
        return;
    }
    if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        // Tries the full width first and falls back to the full height: a 200x100 sprite in a
        // 100x100 rectangle becomes 100x50.
        float w = r.width, h = r.width / aspect;
        if (h > r.height) {
            h = r.height;
            w = h * aspect;
        }
        // Keep the pivot where it is, as the rectangle's pivot describes.
        r = {r.x + (r.width - w) * t.pivot.x, r.y + (r.height - h) * (1.f - t.pivot.y), w, h};
    }
    ctx.AddQuad(r, *sprite, c);
}

void Image::DrawSliced(DrawContext& ctx, const Rect& r, Vector2 scale, Color c) {
    const Sprite& s = *sprite;
    // An empty sprite rectangle falls back to the texture's size, which also keeps the divisions
    // below from dividing by zero.
    float sw = s.rect.width > 0 ? s.rect.width : static_cast<float>(s.texture->width());
    float sh = s.rect.height > 0 ? s.rect.height : static_cast<float>(s.texture->height());
    float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    float px = ctx.canvasScale() / m;
    // The absolute value keeps the corner sizes positive under a mirrored (negative) scale.
    float L = border.left * px * std::fabs(scale.x), R = border.right * px * std::fabs(scale.x);
    float T = border.top * px * std::fabs(scale.y), B = border.bottom * px * std::fabs(scale.y);
    // Corners shrink together when the rectangle is smaller than the borders.
    if (L + R > r.width && L + R > 0) {
        // Both sides shrink by the same factor: 30 and 10 in a width of 20 become 15 and 5.
        float f = r.width / (L + R);
        L *= f;
        R *= f;
    }
    if (T + B > r.height && T + B > 0) {
        float f = r.height / (T + B);
        T *= f;
        B *= f;
    }
    Rect uv = DrawContext::SpriteUV(s);
    float xs[4] = {r.x, r.x + L, r.x + r.width - R, r.x + r.width};
    float ys[4] = {r.y, r.y + T, r.y + r.height - B, r.y + r.height};
    // Texture cuts use the original borders, not the shrunken ones, so a squeezed corner still
    // shows its whole picture. A border of 16 in a 64 pixel sprite cuts a quarter of the way in.
    float us[4] = {uv.x, uv.x + uv.width * border.left / sw, uv.x + uv.width * (1.f - border.right / sw),
                   uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + uv.height * border.top / sh, uv.y + uv.height * (1.f - border.bottom / sh),
                   uv.y + uv.height};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            ctx.AddQuad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, s.texture,
                        {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c);
        }
}

void Image::DrawFilled(DrawContext& ctx, const Rect& r, Color c) {
    float a = Clamp01(fillAmount);
    if (a <= 0) return;
    Rect uv = sprite && sprite->texture ? DrawContext::SpriteUV(*sprite) : Rect{0, 0, 1, 1};
    Rect q = r;
    if (fillMethod == FillMethod::Horizontal) {
        q.width = r.width * a;
        float uw = uv.width * a;
        // The texture is cropped along with the quad, so the picture is revealed and not squashed.
        // Width 200 at 0.25 from the right draws 50 units starting at 150, with the last quarter
        // of the texture.
        if (fillOrigin == 1) {
            q.x = r.x + r.width - q.width;
            uv.x = uv.x + uv.width - uw;
        }
        uv.width = uw;
    } else {
        q.height = r.height * a;
        float vh = uv.height * a;
        if (fillOrigin == 1) {
            // From the top: keep the upper part.
        } else {
            // From the bottom: the top edge moves down, as y grows downwards.
            q.y = r.y + r.height - q.height;
            uv.y = uv.y + uv.height - vh;
        }
        uv.height = vh;
    }
    ctx.AddQuad(q, sprite ? sprite->texture : nullptr, uv, c);
}

}  // namespace Platform
