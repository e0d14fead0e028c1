#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"

namespace Platform {

// Premultiplied copies of textures for the software renderer, and copies already resampled to
// the size they are drawn at, so that a scaled picture that only fades or moves costs a plain
// 1:1 blend per frame instead of a bilinear filter per pixel.
//
// For a picture decoded from a file these copies are the only pixels kept: once no copy has
// been made from its full-size pixels for a few frames, they are let go (decoded again if a
// new size is ever wanted). A picture whose pixels were never decoded is asked for them and
// draws nothing until they arrive (see TakeMissing).
class SoftwareTextureCache {
public:
    struct Entry {
        Bitmap premul;
        RectInt content{};  // bounds of the non-transparent pixels; empty picture: width 0
        bool opaque = false;
        uint64_t lastUsed = 0;
        // One row stands for every row of the drawn picture (premul is one row high).
        bool repeatRow = false;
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

    // An empty entry (nothing to draw) while the picture's first decode is on its way.
    const Entry& Get(const TexturePtr& tex);
    const Entry& GetScaled(const TexturePtr& tex, const ScaledKey& key);
    // Pictures that drew nothing since the last call because their pixels are on their way.
    std::vector<TexturePtr> TakeMissing() { return std::move(missing_); }
    // Drops copies that were not used in the last frames (call once per rendered frame);
    // `onScreen` (texture ids of the frame's draw list) keeps the copies still shown.
    void EndFrame(const std::unordered_set<uint64_t>* onScreen = nullptr);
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
    // Decoded pictures whose full-size pixels made a copy lately: texture id -> last frame.
    struct SourceUse {
        std::weak_ptr<Texture> texture;
        uint64_t lastFrame = 0;
        bool animating = false;
    };
    std::unordered_map<uint64_t, SourceUse> sources_;
    std::vector<TexturePtr> missing_;
    // The last copy made for one draw only (sizes changing every frame are not kept).
    Entry transient_;
    ScaledKey transientKey_{};
    bool hasTransient_ = false;

    bool ResizingLately(const ScaledKey& key) const;

    // The full-size pixels to copy from, or nullptr when they are on their way.
    const Bitmap* SourcePixels(const TexturePtr& tex);
};

}  // namespace Platform
