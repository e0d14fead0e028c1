/*
 * Checks and sizes an encoded picture up front, then leaves decoding to a callback that keeps the
 * bytes alive.
 */
#include "platform/gfx/EncodedPicture.h"

#include <memory>
#include <span>

#include "platform/gfx/ImageCodec.h"

namespace Platform {

TexturePtr EncodedPicture::MakeTexture(std::string bytes, std::string* error) {
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (auto refused = ImageCodec::CheckSize(view)) {
        if (error) *error = *refused;
        return nullptr;
    }
    const ImageCodec::Size size = *ImageCodec::ReadSize(view);
    // Moved only after the last use of `view`, which points into `bytes`; copies of the callback
    // share this one buffer.
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    return Texture::FromSource(size.width, size.height, [shared](std::string& why) {
        return ImageCodec::Decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(shared->data()), shared->size()), &why);
    });
}

}  // namespace Platform
