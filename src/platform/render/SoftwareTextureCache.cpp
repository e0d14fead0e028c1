#include "platform/render/SoftwareTextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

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

// A decoded picture lets its full-size pixels go at the end of the frame that made its copies,
// unless it makes new ones frame after frame (a zoom): then they stay this many frames after
// its last copy, so it does not decode again each time.
constexpr uint64_t kKeepSourceFrames = 3;
// Copies this large whose rows are all the same keep one row.
constexpr size_t kRepeatRowMinBytes = 64 * 1024;

bool IsEmptyRect(RectInt r) { return r.width <= 0 || r.height <= 0; }

bool RowsRepeat(const Bitmap& img) {
    if (img.height < 2) return false;
    const size_t n = static_cast<size_t>(img.width) * 4;
    for (int y = 1; y < img.height; ++y)
        if (std::memcmp(img.Row(y), img.Row(0), n) != 0) return false;
    return true;
}

const SoftwareTextureCache::Entry& NothingToDraw() {
    static const SoftwareTextureCache::Entry nothing;
    return nothing;
}

}  // namespace

const Bitmap* SoftwareTextureCache::SourcePixels(const TexturePtr& tex) {
    if (!tex->resident() && !tex->failed()) {
        if (!tex->wasDecoded()) {
            // First sight: decode on the worker and show nothing until then.
            tex->RequestPixels();
            missing_.push_back(tex);
            return nullptr;
        }
        // Shown before and needed at a new size: a hole where it was would flicker.
    }
    const Bitmap& px = tex->pixels();
    if (tex->reloadable() && !tex->failed()) {
        SourceUse& use = sources_[tex->id()];
        // Copies made in consecutive frames: a zoom, whose pixels must stay for the next one.
        if (use.lastFrame + 1 == frame_) use.animating = true;
        else if (use.lastFrame != frame_) use.animating = false;
        use.texture = tex;
        use.lastFrame = frame_;
    }
    return &px;
}

const SoftwareTextureCache::Entry& SoftwareTextureCache::Get(const TexturePtr& tex) {
    auto found = textures_.find(tex->id());
    if (found == textures_.end() || found->second.version != tex->version()) {
        const Bitmap* px = SourcePixels(tex);
        if (!px) return NothingToDraw();
        Slot& slot = textures_[tex->id()];
        // Only a weak reference: a texture its owner dropped takes its copy with it.
        slot.owner = tex;
        slot.version = tex->version();
        slot.entry.premul = *px;
        PixelRows::Premultiply(slot.entry.premul);
        Analyse(slot.entry);
        found = textures_.find(tex->id());
    }
    found->second.entry.lastUsed = frame_;
    return found->second.entry;
}

bool SoftwareTextureCache::ResizingLately(const ScaledKey& key) const {
    auto sameRegion = [&](const ScaledKey& k) {
        return k.id == key.id && k.version == key.version && k.sx == key.sx && k.sy == key.sy && k.sw == key.sw &&
               k.sh == key.sh;
    };
    auto recent = [&](const Entry& e) { return e.lastUsed + 1 >= frame_; };
    if (hasTransient_ && sameRegion(transientKey_) && recent(transient_)) return true;
    ScaledKey first = key;
    first.dw = first.dh = std::numeric_limits<int>::min();
    for (auto it = scaled_.lower_bound(first); it != scaled_.end() && sameRegion(it->first); ++it)
        if ((it->first.dw != key.dw || it->first.dh != key.dh) && recent(it->second.entry)) return true;
    return false;
}

const SoftwareTextureCache::Entry& SoftwareTextureCache::GetScaled(const TexturePtr& tex, const ScaledKey& key) {
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.entry.lastUsed = frame_;
        return it->second.entry;
    }
    if (hasTransient_ && !(transientKey_ < key) && !(key < transientKey_)) {
        transient_.lastUsed = frame_;
        return transient_;
    }
    const RectInt region{key.sx, key.sy, key.sw, key.sh};
    // The source region, premultiplied: bilinear on premultiplied pixels keeps transparent
    // edges free of dark fringes.
    Bitmap src;
    auto base = textures_.find(tex->id());
    if (base != textures_.end() && base->second.version == tex->version()) {
        const Bitmap& premul = base->second.entry.premul;
        src = region == RectInt{0, 0, premul.width, premul.height} ? premul : ImageOps::Crop(premul, region);
    } else {
        const Bitmap* px = SourcePixels(tex);
        if (!px) return NothingToDraw();
        // A picture only ever drawn resized needs no full-size copy kept beside the scaled one.
        src = region == RectInt{0, 0, px->width, px->height} ? *px : ImageOps::Crop(*px, region);
        PixelRows::Premultiply(src);
    }
    const int dw = std::abs(key.dw), dh = std::abs(key.dh);
    Entry e;
    if (static_cast<size_t>(dw) * dh * 4 >= kRepeatRowMinBytes && RowsRepeat(src)) {
        // The stretched middle of a sliced panel: every row the same, so one is kept (bilinear
        // between equal rows gives that row exactly).
        e.premul = ImageOps::Resize(ImageOps::Crop(src, {0, 0, src.width, 1}), dw, 1);
        e.repeatRow = true;
        Mirror(e.premul, key.dw < 0, false);
        Analyse(e);
        if (!IsEmptyRect(e.content)) e.content.height = dh;
    } else {
        e.premul = ImageOps::Resize(src, dw, dh);
        Mirror(e.premul, key.dw < 0, key.dh < 0);
        Analyse(e);
    }
    e.lastUsed = frame_;
    if (ResizingLately(key)) {
        // Its size changes from frame to frame (a zoom, particles): a copy kept would never be
        // drawn again, so this one lives only for this draw.
        transient_ = std::move(e);
        transientKey_ = key;
        hasTransient_ = true;
        return transient_;
    }
    scaledBytes_ += e.premul.rgba.size();
    auto it = scaled_.emplace(key, ScaledSlot{tex, std::move(e)}).first;
    return it->second.entry;
}

void SoftwareTextureCache::EndFrame(const std::unordered_set<uint64_t>* onScreen) {
    auto shown = [&](uint64_t id) { return onScreen && onScreen->count(id) > 0; };
    for (auto it = textures_.begin(); it != textures_.end();) {
        const uint64_t age = frame_ - it->second.entry.lastUsed;
        const bool stale = age > 120 || (age > 2 && onScreen && !shown(it->first));
        it = (it->second.owner.expired() || stale) ? textures_.erase(it) : std::next(it);
    }
    // Resampled copies change size while a picture zooms; keep those of the last frames, and
    // the latest of a picture still on screen (a region redrawn over it later must not make it
    // again, or decode it again).
    std::unordered_map<uint64_t, uint64_t> latest;
    for (const auto& [key, slot] : scaled_) {
        uint64_t& l = latest[key.id];
        l = std::max(l, slot.entry.lastUsed);
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const uint64_t age = frame_ - it->second.entry.lastUsed;
        const bool stale = age > 2 && !(shown(it->first.id) && it->second.entry.lastUsed == latest[it->first.id]);
        if (it->second.owner.expired() || stale) {
            scaledBytes_ -= it->second.entry.premul.rgba.size();
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // Past the budget, the least recently used copies go first (made again if drawn again).
    if (scaledBytes_ > scaledBudget_) {
        std::vector<std::map<ScaledKey, ScaledSlot>::iterator> order;
        for (auto i = scaled_.begin(); i != scaled_.end(); ++i) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a->second.entry.lastUsed < b->second.entry.lastUsed; });
        for (auto& i : order) {
            if (scaledBytes_ <= scaledBudget_) break;
            scaledBytes_ -= i->second.entry.premul.rgba.size();
            scaled_.erase(i);
        }
    }
    // Full-size pixels that made no copy lately go; the copies stay.
    for (auto it = sources_.begin(); it != sources_.end();) {
        auto tex = it->second.texture.lock();
        if (!tex) {
            it = sources_.erase(it);
        } else if (!it->second.animating || frame_ - it->second.lastFrame >= kKeepSourceFrames) {
            tex->ReleasePixels();
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void SoftwareTextureCache::Clear() {
    textures_.clear();
    scaled_.clear();
    sources_.clear();
    missing_.clear();
    transient_ = Entry();
    hasTransient_ = false;
    scaledBytes_ = 0;
}

}  // namespace Platform
