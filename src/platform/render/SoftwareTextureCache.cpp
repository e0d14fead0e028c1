#include "platform/render/SoftwareTextureCache.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/ImageOps.h"
#include "platform/render/PixelRows.h"

namespace Platform {

namespace {

void Analyse(SoftwareTextureCache::Entry& e) {
    const Bitmap& img = e.premul;
    int minX = img.width, minY = img.height, maxX = -1, maxY = -1;
    bool opaque = true;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.Row(y);
        for (int x = 0; x < img.width; ++x) {
            uint8_t a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = y;
            }
        }
    }
    e.opaque = opaque && !img.empty();
    e.content = maxY < 0 ? RectInt{} : RectInt{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void Mirror(Bitmap& img, bool x, bool y) {
    if (x)
        for (int r = 0; r < img.height; ++r) {
            auto* p = reinterpret_cast<uint32_t*>(img.Row(r));
            std::reverse(p, p + img.width);
        }
    if (y)
        for (int r = 0; r < img.height / 2; ++r)
            std::swap_ranges(img.Row(r), img.Row(r) + img.width * 4, img.Row(img.height - 1 - r));
}

}  // namespace

const SoftwareTextureCache::Entry& SoftwareTextureCache::Get(const TexturePtr& tex) {
    Slot& slot = textures_[tex->id()];
    if (slot.version != tex->version()) {
        // Only a weak reference: a texture its owner dropped takes its copy with it.
        slot.owner = tex;
        slot.version = tex->version();
        slot.entry.premul = tex->pixels();
        PixelRows::Premultiply(slot.entry.premul);
        Analyse(slot.entry);
    }
    slot.entry.lastUsed = frame_;
    return slot.entry;
}

const SoftwareTextureCache::Entry& SoftwareTextureCache::GetScaled(const TexturePtr& tex, const ScaledKey& key) {
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        const Entry& base = Get(tex);
        Entry e;
        Bitmap src = (key.sx == 0 && key.sy == 0 && key.sw == base.premul.width && key.sh == base.premul.height)
                        ? base.premul
                        : ImageOps::Crop(base.premul, {key.sx, key.sy, key.sw, key.sh});
        // Bilinear on premultiplied pixels keeps transparent edges free of dark fringes.
        e.premul = ImageOps::Resize(src, std::abs(key.dw), std::abs(key.dh));
        Mirror(e.premul, key.dw < 0, key.dh < 0);
        Analyse(e);
        it = scaled_.emplace(key, ScaledSlot{tex, std::move(e)}).first;
    }
    it->second.entry.lastUsed = frame_;
    return it->second.entry;
}

void SoftwareTextureCache::EndFrame() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = (it->second.owner.expired() || frame_ - it->second.entry.lastUsed > 120) ? textures_.erase(it)
                                                                                       : std::next(it);
    // Resampled copies change size while a picture zooms; keep only those of the last frames.
    for (auto it = scaled_.begin(); it != scaled_.end();)
        it = (it->second.owner.expired() || frame_ - it->second.entry.lastUsed > 2) ? scaled_.erase(it)
                                                                                     : std::next(it);
    ++frame_;
}

void SoftwareTextureCache::Clear() {
    textures_.clear();
    scaled_.clear();
}

}  // namespace Platform
