#include "platform/engine/PackedSprites.h"

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/gfx/EncodedPicture.h"
#include "platform/storage/Resources.h"
#include "platform/ui/LayoutLoader.h"

namespace Platform {

namespace {
// Packed pictures are shared for the run; each costs its file's bytes until it is first drawn,
// then what the renderer keeps at the size it is drawn.
std::unordered_map<std::string, SpritePtr>& PackedCache() {
    static std::unordered_map<std::string, SpritePtr> cache;
    return cache;
}
}  // namespace

SpritePtr PackedSprites::Load(const std::string& name) {
    auto& cache = PackedCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        LogWarning("packed picture not found: " + name);
        return nullptr;
    }
    std::string err;
    TexturePtr texture = EncodedPicture::MakeTexture(std::move(*bytes), &err);
    if (!texture) {
        LogWarning("packed picture " + name + " could not be decoded: " + err);
        return nullptr;
    }
    SpritePtr sprite = Sprite::Create(std::move(texture));
    cache[name] = sprite;
    return sprite;
}

void PackedSprites::Install() {
    LayoutLoader::SetSpriteProvider([](const std::string& n) { return Load(n); });
}

void PackedSprites::Clear() { PackedCache().clear(); }

}  // namespace Platform
