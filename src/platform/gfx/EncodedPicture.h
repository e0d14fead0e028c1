#pragma once

#include <string>

#include "platform/gfx/Texture.h"

namespace Platform {

// Textures over the encoded bytes of a PNG, JPEG, GIF, BMP or WebP file. The size comes from
// the header at once; the pixels are decoded when first drawn or read, and may be let go and
// decoded again, so a picture in memory costs its file's bytes plus what is on screen.
class EncodedPicture {
public:
    // Nullptr, with the reason, when the header cannot be read or declares too many pixels.
    static TexturePtr MakeTexture(std::string bytes, std::string* error = nullptr);
};

}  // namespace Platform
