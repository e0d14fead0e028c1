#pragma once

#include "cache/LocalDateTime.h"
#include "platform/gfx/Texture.h"

namespace Quillora::Helpers {

// One memory-cache entry. The cache holds one reference among others: dropping it never
// takes a picture off the screen.
struct SpriteElement {
    Platform::SpritePtr sprite;
    // Last request.
    DateTime dt{};
};

}  // namespace Quillora::Helpers
