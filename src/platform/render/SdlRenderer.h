#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/DamageTracker.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

// Renderer on an SDL2 window: accelerated where the driver offers it, else SDL's software
// renderer. The picture is kept in a target texture, so only the regions where the draw list
// changed are drawn again before it is copied to the window.
class SdlRenderer : public Renderer {
public:
    struct Options {
        bool hidden = false;
        // Video driver to start SDL with ("offscreen" gives OpenGL without a display); empty:
        // SDL's choice. Only honoured when SDL's video is not started yet.
        std::string videoDriver;
        bool allowAccelerated = true;
    };
    static std::unique_ptr<SdlRenderer> Create(const std::string& title, int width, int height, const Options& options,
                                               std::string* error = nullptr);
    static std::unique_ptr<SdlRenderer> Create(const std::string& title, int width, int height,
                                               std::string* error = nullptr) {
        return Create(title, width, height, Options{}, error);
    }
    ~SdlRenderer() override;

    std::string Name() const override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Resize(int width, int height) override;
    void Render(const DrawList& list) override;
    bool ReadPixels(Bitmap& out) override;
    std::vector<TexturePtr> TakeMissingPictures() override { return std::move(missing_); }

    SDL_Window* Window() const { return window_; }
    bool Accelerated() const { return accelerated_; }

private:
    SdlRenderer() = default;
    bool FollowWindowSize();
    void DrawRegion(const DrawList& list, RectInt region);
    void DrawCommands(const std::vector<DrawCmd>& cmds, RectInt region);
    void RebuildEffectLayer(size_t index, const DrawLayer& layer);
    SDL_Texture* Upload(const DrawCmd& cmd);
    void PresentFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // the kept picture (null: targets unsupported, redraw whole)
    SDL_Texture* scratch_ = nullptr;  // effect layers are drawn here, then read back
    std::vector<SDL_Texture*> effectTextures_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int width_ = 0, height_ = 0;
    bool accelerated_ = false;
    bool ownsVideo_ = false;
    DrawList prev_;
    bool hasPrev_ = false;
    std::string name_;
    std::vector<TexturePtr> missing_;
};

}  // namespace Platform
