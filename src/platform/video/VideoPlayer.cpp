#include "platform/video/VideoPlayer.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/video/VideoStreamWorker.h"

namespace Platform {

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentT<VideoPlayer>(other),
      url(other.url),
      isLooping(other.isLooping),
      prepareCompleted(other.prepareCompleted),
      errorReceived(other.errorReceived) {}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
    // A second call while a stream is open or opening changes nothing; after a failure it starts
    // again.
    if (worker_ && !failed_) return;
    worker_.reset();
    prepared_ = failed_ = false;
    time_ = 0;
    framesShown_ = 0;
    current_ = {};
    worker_ = std::make_unique<VideoStreamWorker>(url, isLooping);
    Poll();
}

void VideoPlayer::Play() {
    // Set before preparing: Prepare polls at once, and a file that fails that fast must leave
    // the player stopped rather than playing nothing.
    playing_ = true;
    if (!worker_) Prepare();
}

void VideoPlayer::Stop() {
    worker_.reset();
    playing_ = prepared_ = false;
}

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::Poll() {
    if (!worker_ || failed_) return;
    const auto state = worker_->state();
    if (state == VideoStreamWorker::State::Failed) {
        failed_ = true;
        playing_ = false;
        prepared_ = false;
        const std::string message = worker_->error();
        // The worker goes before the callback runs, so a handler can call Prepare without losing
        // the new worker.
        worker_.reset();
        LogWarning("video player: " + message);
        if (errorReceived) errorReceived(message);
        return;
    }
    if (!prepared_ && (state == VideoStreamWorker::State::Ready || state == VideoStreamWorker::State::Ended)) {
        prepared_ = true;
        // A texture of the right size is kept, so its holders see the new stream too.
        if (!texture_ || texture_->width() != worker_->width() || texture_->height() != worker_->height())
            texture_ = Texture::Create(worker_->width(), worker_->height(), Color{0, 0, 0, 1});
        if (prepareCompleted) prepareCompleted();
    }
}

void VideoPlayer::ShowDueFrame() {
    if (!worker_ || !texture_) return;
    if (!worker_->TakeDue(time_, current_)) return;
    Bitmap& pixels = texture_->mutablePixels();
    // The swap needs equal sizes; a picture of another size is taken but not shown.
    if (current_.width == pixels.width && current_.height == pixels.height &&
        current_.rgba.size() == pixels.rgba.size()) {
        // The texture takes the frame's buffer; the old one is handed back to the worker.
        pixels.rgba.swap(current_.rgba);
        texture_->Apply();
        ++framesShown_;
    }
}

void VideoPlayer::Update(float deltaTime) {
    Poll();
    if (!prepared_) return;
    if (playing_) {
        // The first picture shows at once; later ones as their time comes.
        if (framesShown_ > 0) time_ += deltaTime;
        ShowDueFrame();
    }
    // Failures after the start (corrupt data in the middle) are reported too.
    Poll();
}

}  // namespace Platform
