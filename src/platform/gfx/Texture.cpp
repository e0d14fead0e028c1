/*
 * Creates textures, each with a process-wide unique id, and sprites that cover a whole texture.
 */
#include "platform/gfx/Texture.h"

#include <atomic>

namespace Platform {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture::Texture(Bitmap pixels) : pixels_(std::move(pixels)), id_(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
    return std::make_shared<Texture>(Bitmap(width, height, fill));
}

std::shared_ptr<Texture> Texture::FromImage(Bitmap pixels) { return std::make_shared<Texture>(std::move(pixels)); }

std::shared_ptr<Sprite> Sprite::Create(TexturePtr tex, float pixelsPerUnit, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    // Must come before the move below, which empties tex; tex must not be null.
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->texture = std::move(tex);
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace Platform
