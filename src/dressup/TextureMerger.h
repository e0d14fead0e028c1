#pragma once

#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace Assets::Scripts::DressUp {

// Stacks layer pictures into one texture: the first picture sets the size, every further one
// is drawn over it alpha-blended and stretched to that size.
class TextureMerger {
public:
    // Makes the blending step ready; a merger is used once.
    void Setup() { ready_ = true; }
    void ApplyTexture(const Platform::TexturePtr& texture);
    // The stacked texture, or none when nothing was applied.
    Platform::TexturePtr Finish();

private:
    std::optional<Platform::Bitmap> rt;
    bool ready_ = false;
};

}  // namespace Assets::Scripts::DressUp
