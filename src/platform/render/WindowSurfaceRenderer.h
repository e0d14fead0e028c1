#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace Platform {

// A window drawn by our software renderer, for displays without a GPU: the frame is kept in
// memory and only the regions that changed are copied to the window's surface and presented
// (SDL_UpdateWindowSurfaceRects), so a small moving object costs its own rectangle.
class WindowSurfaceRenderer : public Renderer {
public:
    struct Options {
        bool hidden = false;
        // Video driver to start SDL with; empty: SDL's choice. Only when video is not started.
        std::string videoDriver;
    };
    static std::unique_ptr<WindowSurfaceRenderer> Create(const std::string& title, int width, int height,
                                                         const Options& options, std::string* error = nullptr);
    ~WindowSurfaceRenderer() override;

    // Our software renderer on SDL's window surface.
    std::string Name() const override { return "sdl-window-surface"; }
    int Width() const override { return soft_.Width(); }
    int Height() const override { return soft_.Height(); }
    void Resize(int width, int height) override;
    void Render(const DrawList& list) override;
    // What the window shows, read back from its surface.
    bool ReadPixels(Bitmap& out) override;
    std::vector<TexturePtr> TakeMissingPictures() override { return soft_.TakeMissingPictures(); }

    // On: every drawn frame is presented whole (for comparisons and measurements).
    void SetFullPresent(bool on) { fullPresent_ = on; }
    // Pixels copied to the window by the last frame that presented anything.
    int64_t LastPresentedPixels() const { return lastPresented_; }
    SDL_Window* Window() const { return window_; }

private:
    WindowSurfaceRenderer() : soft_(1, 1) {}
    bool FollowWindowSize();
    void Present(const std::vector<RectInt>& regions);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned by the window; fetched again after a resize
    SoftwareRenderer soft_;
    bool ownsVideo_ = false;
    bool presentAll_ = true;
    bool fullPresent_ = false;
    int64_t lastPresented_ = 0;
};

}  // namespace Platform
