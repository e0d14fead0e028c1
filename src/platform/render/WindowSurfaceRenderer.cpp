/*
 * Shows the software renderer's frame in an SDL window by copying pixels into the window's
 * surface. Render first matches the frame to the window's size, lets soft_ draw the list, then
 * hands Present either the whole frame or just the regions soft_ reports as changed. The surface
 * belongs to the window and is fetched again whenever the size differs, so presentAll_ carries the
 * need for a full copy from FollowWindowSize to the next Render.
 */
#include "platform/render/WindowSurfaceRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {

namespace {

void SetSurfaceError(std::string* error, const std::string& m) {
    if (error) *error = m;
}

}  // namespace

std::unique_ptr<WindowSurfaceRenderer> WindowSurfaceRenderer::Create(const std::string& title, int width, int height,
                                                                     const Options& options, std::string* error) {
    std::unique_ptr<WindowSurfaceRenderer> r(new WindowSurfaceRenderer());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetSurfaceError(error, std::string("cannot start SDL video: ") + SDL_GetError());
            return nullptr;
        }
        // Set only after a successful start, so the destructor never shuts down video that someone
        // else started, and an early return below still undoes this one.
        r->ownsVideo_ = true;
    }
    // The surface must come from the window system itself, not from a hidden SDL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!r->window_) {
        SetSurfaceError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->FollowWindowSize() && !r->surface_) {
        SetSurfaceError(error, std::string("the window has no surface: ") + SDL_GetError());
        return nullptr;
    }
    return r;
}

WindowSurfaceRenderer::~WindowSurfaceRenderer() {
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowSurfaceRenderer::FollowWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
    // A null surface skips this exit, so a failed fetch is tried again on the next call even at an
    // unchanged size.
    if (surface_ && w == soft_.Width() && h == soft_.Height()) return false;
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    soft_.Resize(w, h);
    // The new surface holds nothing of the earlier frame, so changed regions alone would leave the
    // rest unpainted.
    presentAll_ = true;
    return true;
}

void WindowSurfaceRenderer::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    FollowWindowSize();
}

void WindowSurfaceRenderer::Present(const std::vector<RectInt>& regions) {
    const Bitmap& frame = soft_.Frame();
    const RectInt screen{0, 0, frame.width, frame.height};
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    std::vector<SDL_Rect> rects;
    rects.reserve(regions.size());
    lastPresented_ = 0;
    const int bpp = surface_->format->BytesPerPixel;
    for (RectInt r : regions) {
        // Clipped to both frame and surface, since either bound could be overrun by the copy: in
        // an 800x600 window, {790, 590, 20, 20} becomes {790, 590, 10, 10}.
        r = Intersect(r, Intersect(screen, RectInt{0, 0, surface_->w, surface_->h}));
        if (IsEmpty(r)) continue;
        // Premultiplied colour is the picture over black, which is what a window shows.
        auto* dst = static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(r.y) * surface_->pitch + r.x * bpp;
        // Both strides are those of full rows, not of the region, so each step lands on the same
        // column one row down.
        SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGBA32, frame.Row(r.y) + r.x * 4, frame.width * 4,
                          surface_->format->format, dst, surface_->pitch);
        rects.push_back({r.x, r.y, r.width, r.height});
        lastPresented_ += static_cast<int64_t>(r.width) * r.height;
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (rects.empty()) return;
    if (rects.size() == 1 && rects[0].w == surface_->w && rects[0].h == surface_->h) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void WindowSurfaceRenderer::Render(const DrawList& list) {
    FollowWindowSize();
    if (!surface_) return;
    const uint64_t before = soft_.FramesRendered();
    soft_.Render(list);
    const bool drew = soft_.FramesRendered() != before;
    // A list that drew nothing new must still be presented after a resize.
    if (!drew && !presentAll_) return;
    if (presentAll_ || fullPresent_) Present({RectInt{0, 0, soft_.Width(), soft_.Height()}});
    else Present(soft_.LastRegions());
    presentAll_ = false;
    if (drew) ++framesRendered_;
}

bool WindowSurfaceRenderer::ReadPixels(Bitmap& out) {
    if (!surface_) return false;
    // Replaced before the conversion, so a false result from a failed conversion leaves a new
    // bitmap here; without a surface, `out` is untouched.
    out = Bitmap(surface_->w, surface_->h);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    int rc = SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                               SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface_->w * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return rc == 0;
}

}  // namespace Platform
