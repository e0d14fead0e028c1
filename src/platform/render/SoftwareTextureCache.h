#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace Platform {

// Premultiplied copies of textures for the software renderer, and copies already resampled to
// the size they are drawn at, so that a scaled picture that only fades or moves costs a plain
// 1:1 blend per frame instead of a bilinear filter per pixel.
class SoftwareTextureCache {
public:
    struct Entry {
        Bitmap premul;
        RectInt content{};  // bounds of the non-transparent pixels; empty picture: width 0
        bool opaque = false;
        uint64_t lastUsed = 0;
    };

    // Key of a resampled copy: source rectangle in texels and drawn size; negative size = mirrored.
    struct ScaledKey {
        uint64_t id;
        uint64_t version;
        int sx, sy, sw, sh;
        int dw, dh;
        bool operator<(const ScaledKey& o) const {
            return std::tie(id, version, sx, sy, sw, sh, dw, dh) <
                   std::tie(o.id, o.version, o.sx, o.sy, o.sw, o.sh, o.dw, o.dh);
        }
    };

    const Entry& Get(const TexturePtr& tex);
    const Entry& GetScaled(const TexturePtr& tex, const ScaledKey& key);
    // Drops copies that were not used in the last frames (call once per rendered frame).
    void EndFrame();
    void Clear();
    // Bytes the resampled copies may hold after a frame; 0 keeps only what the next frame needs.
    void SetScaledBudget(size_t bytes) { scaledBudget_ = bytes; }
    size_t ScaledBytes() const { return scaledBytes_; }
    size_t Copies() const { return textures_.size() + scaled_.size(); }

private:
    struct Slot {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        Entry entry;
    };
    uint64_t frame_ = 1;
    std::unordered_map<uint64_t, Slot> textures_;
    struct ScaledSlot {
        std::weak_ptr<Texture> owner;
        Entry entry;
    };
    std::map<ScaledKey, ScaledSlot> scaled_;
    size_t scaledBytes_ = 0;
    size_t scaledBudget_ = 48u << 20;
};

}  // namespace Platform
