/*
 * Turns a resource name into a shared sprite by looking in a cache first, then loading, decoding
 * and wrapping the picture. Install sends the layout loader's sprite requests down the same path.
 */
#include "platform/engine/PackedSprites.h"

#include <span>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/storage/Resources.h"
#include "platform/ui/LayoutLoader.h"

namespace Platform {

namespace {
// Packed pictures are few and small; keeping them decoded saves a decode per screen.
std::unordered_map<std::string, SpritePtr>& Cache() {
    static std::unordered_map<std::string, SpritePtr> cache;
    return cache;
}
}  // namespace

SpritePtr PackedSprites::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        LogWarning("packed picture not found: " + name);
        // Failures are not cached, so a later call for the same name tries again and logs again.
        return nullptr;
    }
    std::string err;
    // The span only views the loaded bytes, which must stay alive until Decode returns.
    auto img = ImageCodec::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), &err);
    if (!img) {
        LogWarning("packed picture " + name + " could not be decoded: " + err);
        return nullptr;
    }
    SpritePtr sprite = Sprite::Create(Texture::FromImage(std::move(*img)));
    cache[name] = sprite;
    return sprite;
}

void PackedSprites::Install() {
    LayoutLoader::SetSpriteProvider([](const std::string& n) { return Load(n); });
}

// The next Load of a name decodes it again and returns a new sprite, distinct from one handed out
// earlier.
void PackedSprites::Clear() { Cache().clear(); }

}  // namespace Platform
