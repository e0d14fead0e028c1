/*
 * Blends equal-sized RGBA pictures on the CPU and scales sprites against the main camera's
 * orthographic view. TextureAlphaBlend checks its inputs and builds a new texture, while AlphaOver
 * does the per-pixel work in place. Both resize methods set the scale to 1 before testing for a
 * camera and a picture size, so a sprite they can't measure ends up at scale 1.
 */
#include "dressup/GfxHelper.h"

#include "platform/core/GameObject.h"
#include "platform/world/Camera.h"
#include "platform/world/SpriteRenderer.h"

namespace Assets::Scripts::DressUp {

namespace {
// Screen size in pixels of the main camera's view; (1, 1) when unknown.
Platform::Vector2 ScreenPixels(const Platform::Camera& camera) {
    const auto s = camera.pixelSize;
    return {s.x > 0 ? s.x : 1.f, s.y > 0 ? s.y : 1.f};
}
}  // namespace

void GfxHelper::AlphaOver(Platform::Bitmap& bottom, const Platform::Bitmap& top) {
    // Both pictures are walked row by row in step, so a size mismatch leaves `bottom` untouched.
    if (top.width != bottom.width || top.height != bottom.height) return;
    for (int y = 0; y < bottom.height; ++y) {
        uint8_t* b = bottom.Row(y);
        const uint8_t* t = top.Row(y);
        for (int x = 0; x < bottom.width; ++x, b += 4, t += 4) {
            const float at = t[3] / 255.f, ab = b[3] / 255.f;
            // Straight alpha: each colour is weighted by its coverage, then divided by the
            // combined alpha. White with alpha 51 (0.2) over opaque black gives a = 1 and v = 51.
            const float a = at + ab * (1.f - at);
            // Nothing covers this pixel, and the division by `a` below would be by zero.
            if (a <= 0.f) {
                b[0] = b[1] = b[2] = b[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const float v = (t[c] * at + b[c] * ab * (1.f - at)) / a;
                b[c] = static_cast<uint8_t>(v + 0.5f);
            }
            b[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
        }
    }
}

Platform::TexturePtr GfxHelper::TextureAlphaBlend(const Platform::TexturePtr& bottom, const Platform::TexturePtr& top,
                                                  std::string* error) {
    if (!bottom || !top || bottom->width() != top->width() || bottom->height() != top->height()) {
        if (error) *error = ALPHA_BLEND_SIZE_ERROR;
        return nullptr;
    }
    Platform::Bitmap out = bottom->pixels();
    AlphaOver(out, top->pixels());
    return Platform::Texture::FromImage(std::move(out));
}

void GfxHelper::ResizeSprite(Platform::SpriteRenderer& renderer, bool keepAspect) {
    auto& t = renderer.gameObject()->transform;
    t.localScale = {1, 1, 1};
    auto* camera = Platform::Camera::Main();
    const Platform::Vector2 size = renderer.LocalSize();
    if (!camera || size.x <= 0 || size.y <= 0) return;
    const float h = 2.f * camera->orthographicSize;
    const Platform::Vector2 screen = ScreenPixels(*camera);
    const float sy = h / size.y;
    // With orthographicSize 5 the view is 10 high; on a 1920×1080 screen it is 17.78 wide. A 4×5
    // sprite gets sy = 2, and sx = 2 or, without keepAspect, 4.44.
    const float sx = keepAspect ? sy : (h / screen.y * screen.x) / size.x;
    t.localScale = {sx, sy, 1};
}

void GfxHelper::ResizeSpriteScale(Platform::SpriteRenderer& renderer, float scale, bool keepAspect) {
    auto& t = renderer.gameObject()->transform;
    t.localScale = {1, 1, 1};
    auto* camera = Platform::Camera::Main();
    const Platform::Vector2 size = renderer.LocalSize();
    if (!camera || size.x <= 0 || size.y <= 0) return;
    const Platform::Vector2 screen = ScreenPixels(*camera);
    const float w = 2.f * camera->orthographicSize / screen.y * screen.x;
    if (keepAspect) {
        // The width alone sets both axes, so the height may miss or exceed the view. A view 17.78
        // wide, scale 0.5 and a sprite 4 wide give s = 2.22.
        const float s = w * scale / size.x;
        t.localScale = {s, s, 1};
    } else {
        t.localScale = {w / size.x, 2.f * camera->orthographicSize / size.y, 1};
    }
}

}  // namespace Assets::Scripts::DressUp
