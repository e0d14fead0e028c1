#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Bitmap.h"

namespace Platform {

// A picture that can be drawn. The CPU pixels are always kept (pixels can be read and
// written); `version` grows on every Apply() so a renderer knows to upload again.
// Shared by reference count: a cache may drop its reference while the picture is on screen.
class Texture {
public:
    explicit Texture(Bitmap pixels);
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    static std::shared_ptr<Texture> FromImage(Bitmap pixels);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    const Bitmap& pixels() const { return pixels_; }
    // Edit the pixels, then call Apply().
    Bitmap& mutablePixels() { return pixels_; }
    void Apply() { ++version_; }

    // Renderer-private cache slot (e.g. an uploaded GPU texture); released with the texture.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    mutable std::unique_ptr<BackendData> backend;
    mutable uint64_t backendVersion = 0;

private:
    Bitmap pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// A region of a texture with a pivot (0..1, y up) and a pixels-per-unit scale for world use.
struct Sprite {
    TexturePtr texture;
    Rect rect{};  // in texture pixels, y down from the top-left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;

    static std::shared_ptr<Sprite> Create(TexturePtr tex, float pixelsPerUnit = 100.f, Vector2 pivot = {0.5f, 0.5f});
    Vector2 size() const { return {rect.width, rect.height}; }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Platform
