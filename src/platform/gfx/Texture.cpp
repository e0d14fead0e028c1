#include "platform/gfx/Texture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/gfx/ImageDecoder.h"

namespace Platform {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};
}

// One decode on the worker. The worker fills in the result; the main thread takes it, either
// from the queue's post or earlier, by waiting (a screenshot that cannot show a hole).
struct Texture::PendingDecode {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    std::optional<Bitmap> result;
    std::string error;
    const Texture* owner = nullptr;  // main thread only; cleared when the texture goes
};

Texture::Texture(Bitmap pixels)
    : pixels_(std::move(pixels)), width_(pixels_.width), height_(pixels_.height), id_(g_nextTextureId++) {}

Texture::Texture(int width, int height, Source source)
    : width_(width), height_(height), source_(std::move(source)), id_(g_nextTextureId++), hasPixels_(false) {}

Texture::~Texture() {
    if (pending_) pending_->owner = nullptr;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
    return std::make_shared<Texture>(Bitmap(width, height, fill));
}

std::shared_ptr<Texture> Texture::FromImage(Bitmap pixels) { return std::make_shared<Texture>(std::move(pixels)); }

std::shared_ptr<Texture> Texture::FromSource(int width, int height, Source source) {
    return std::make_shared<Texture>(width, height, std::move(source));
}

const Bitmap& Texture::pixels() const {
    if (hasPixels_ || failed_) return pixels_;
    if (!pending_) RequestPixels();
    WaitForPixels();
    return pixels_;
}

Bitmap& Texture::mutablePixels() {
    (void)pixels();
    // Edited pixels can no longer be decoded again from the file.
    source_ = nullptr;
    return pixels_;
}

void Texture::RequestPixels() const {
    if (hasPixels_ || failed_ || pending_ || !source_) return;
    pending_ = std::make_shared<PendingDecode>();
    pending_->owner = this;
    auto pending = pending_;
    ImageDecoder::Instance().Run(
        [source = source_, pending] {
            std::string error;
            std::optional<Bitmap> bitmap = source(error);
            // Published before the post, so a waiting main thread need not drain the queue.
            std::lock_guard lock(pending->mutex);
            pending->result = std::move(bitmap);
            pending->error = std::move(error);
            pending->done = true;
            pending->ready.notify_all();
        },
        [pending] {
            if (const Texture* owner = pending->owner; owner && owner->pending_ == pending)
                owner->TakeDecoded(std::move(pending->result), pending->error);
        });
}

void Texture::WaitForPixels() const {
    if (!pending_) return;
    auto pending = pending_;
    {
        std::unique_lock lock(pending->mutex);
        pending->ready.wait(lock, [&] { return pending->done; });
    }
    if (pending_ == pending) TakeDecoded(std::move(pending->result), pending->error);
}

void Texture::TakeDecoded(std::optional<Bitmap> decoded, const std::string& error) const {
    // Taken early by a wait: the queue's post that comes later must find no owner.
    if (pending_) pending_->owner = nullptr;
    pending_.reset();
    if (!decoded || decoded->empty()) {
        LogError("picture " + std::to_string(width_) + "x" + std::to_string(height_) + " cannot be decoded: " + error);
        failed_ = true;
        return;
    }
    if (decoded->width != width_ || decoded->height != height_)
        LogWarning("picture decoded at " + std::to_string(decoded->width) + "x" + std::to_string(decoded->height) +
                   ", its header said " + std::to_string(width_) + "x" + std::to_string(height_));
    pixels_ = std::move(*decoded);
    width_ = pixels_.width;
    height_ = pixels_.height;
    hasPixels_ = true;
    // The first pixels change what a frame shows (nothing was drawn until now); pixels decoded
    // again after a release are the same picture and keep every renderer's copy valid.
    if (!everDecoded_) ++version_;
    everDecoded_ = true;
}

bool Texture::ReleasePixels() const {
    if (!source_ || !hasPixels_ || pending_) return false;
    pixels_ = Bitmap();
    hasPixels_ = false;
    return true;
}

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
