/*
 * Hands out premultiplied copies of textures, at full size or cropped, resampled and mirrored to
 * the drawn size. Get and GetScaled make a copy when none fits, measure its opacity and visible
 * bounds, and stamp it with the current frame number on each request. EndFrame reads those stamps
 * to drop idle copies and to trim the scaled ones to a byte budget. The returned references point
 * into the maps, so they must not be kept past EndFrame or Clear.
 */
#include "platform/render/SoftwareTextureCache.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/ImageOps.h"
#include "platform/render/PixelRows.h"

namespace Platform {

namespace {

// The bounds start inverted, so the first visible pixel sets all four, and maxY still at -1 means
// nothing is visible. Visible pixels at (2,3) and (5,4) give the rectangle x=2, y=3, width 4,
// height 2.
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
    // An empty image has no pixel to clear the flag, hence the extra test.
    e.opaque = opaque && !img.empty();
    e.content = maxY < 0 ? RectInt{} : RectInt{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void Mirror(Bitmap& img, bool x, bool y) {
    if (x)
        for (int r = 0; r < img.height; ++r) {
            // Reversing whole 32-bit pixels keeps the channel order inside each one.
            auto* p = reinterpret_cast<uint32_t*>(img.Row(r));
            std::reverse(p, p + img.width);
        }
    // Swapping stops at half the height: with 5 rows, 0 and 4 then 1 and 3 change places, and row
    // 2 stays.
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

// The lookup uses only the key while the pixels come from tex, so the key must carry the id and
// version of tex. A new version means a new key, and the old copy ages out in EndFrame.
const SoftwareTextureCache::Entry& SoftwareTextureCache::GetScaled(const TexturePtr& tex, const ScaledKey& key) {
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        Entry e;
        const RectInt region{key.sx, key.sy, key.sw, key.sh};
        auto base = textures_.find(tex->id());
        // A full-size copy of another version holds different pixels and cannot serve as the
        // source.
        if (base != textures_.end() && base->second.version == tex->version()) {
            const Bitmap& premul = base->second.entry.premul;
            // The sign of the size only means mirroring: dw=-64, dh=32 is resampled to 64x32 and
            // then flipped left to right.
            e.premul = ImageOps::Resize(
                region == RectInt{0, 0, premul.width, premul.height} ? premul : ImageOps::Crop(premul, region),
                std::abs(key.dw), std::abs(key.dh));
        } else {
            // A picture only ever drawn resized needs no full-size copy kept beside the scaled one.
            Bitmap src = region == RectInt{0, 0, tex->width(), tex->height()} ? tex->pixels()
                                                                              : ImageOps::Crop(tex->pixels(), region);
            // src is a copy of its own, so the texture's pixels stay straight.
            PixelRows::Premultiply(src);
            e.premul = ImageOps::Resize(src, std::abs(key.dw), std::abs(key.dh));
        }
        // Bilinear on premultiplied pixels keeps transparent edges free of dark fringes.
        Mirror(e.premul, key.dw < 0, key.dh < 0);
        Analyse(e);
        // Counted before the entry is moved away. Each erase has to subtract the same size, or the
        // budget check drifts.
        scaledBytes_ += e.premul.rgba.size();
        it = scaled_.emplace(key, ScaledSlot{tex, std::move(e)}).first;
    }
    it->second.entry.lastUsed = frame_;
    return it->second.entry;
}

void SoftwareTextureCache::EndFrame() {
    // A copy last used in frame 10 survives the end of frame 130 and goes at the end of frame 131.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = (it->second.owner.expired() || frame_ - it->second.entry.lastUsed > 120) ? textures_.erase(it)
                                                                                      : std::next(it);
    // Resampled copies change size while a picture zooms; keep only those of the last frames.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.entry.lastUsed > 2) {
            scaledBytes_ -= it->second.entry.premul.rgba.size();
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // Past the budget, the least recently used copies go first (made again if drawn again).
    if (scaledBytes_ > scaledBudget_) {
        // Erasing from a map leaves the other iterators valid, so the sorted list stays usable
        // while entries are removed.
        std::vector<std::map<ScaledKey, ScaledSlot>::iterator> order;
        for (auto i = scaled_.begin(); i != scaled_.end(); ++i) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a->second.entry.lastUsed < b->second.entry.lastUsed; });
        for (auto& i : order) {
            // Stops once the rest fits: with 30, 20 and 10 bytes, oldest first, and a budget of
            // 35, only the 30 goes.
            if (scaledBytes_ <= scaledBudget_) break;
            scaledBytes_ -= i->second.entry.premul.rgba.size();
            scaled_.erase(i);
        }
    }
    // Advanced last, so that the ages above are measured with the number this frame's copies were
    // stamped with.
    ++frame_;
}

void SoftwareTextureCache::Clear() {
    textures_.clear();
    scaled_.clear();
    scaledBytes_ = 0;
}

}  // namespace Platform
