#pragma once

#include <optional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace Platform {
class SpriteRenderer;
}

namespace Assets::Scripts::DressUp {

// Stand-alone picture utilities of the in-game dressing.
class GfxHelper {
public:
    static constexpr const char* ALPHA_BLEND_SIZE_ERROR = "AlphaBlend only works with two equal sized images";

    // Scales the sprite so that it fills the main camera's height; the width follows the
    // picture (keepAspect) or fills the screen's width.
    static void ResizeSprite(Platform::SpriteRenderer& renderer, bool keepAspect);
    // Scales the sprite to `scale` × the camera's width (keepAspect), or to exactly the
    // camera's view.
    static void ResizeSpriteScale(Platform::SpriteRenderer& renderer, float scale, bool keepAspect);
    // `top` over `bottom`, both of one size; otherwise none and `error` says why. Pixels
    // transparent in both stay transparent black.
    static Platform::TexturePtr TextureAlphaBlend(const Platform::TexturePtr& bottom, const Platform::TexturePtr& top,
                                                  std::string* error = nullptr);
    // In place: `top` (same size) over `bottom`.
    static void AlphaOver(Platform::Bitmap& bottom, const Platform::Bitmap& top);
};

}  // namespace Assets::Scripts::DressUp
