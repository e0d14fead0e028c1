#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace Platform {

// A picture that can be drawn. Its CPU pixels can be read and written; `version` grows on
// every Apply() (and when decoded pixels arrive) so a renderer knows to upload again.
// Shared by reference count: a cache may drop its reference while the picture is on screen.
//
// A picture made from a file (FromSource) knows its size from the file's header and decodes
// its pixels only when they are first wanted, on the decoder's worker when a renderer asks
// (RequestPixels) or at once when a caller reads them (pixels()). Once the renderer holds its
// own copy at the size the picture is drawn, the full-size pixels are let go (ReleasePixels)
// and decoded again only if they are wanted again. Edited pixels are never let go.
class Texture {
public:
    // Decodes the full-size pixels; runs on the decoder's worker, so it must only touch what
    // it owns (the encoded bytes it captured).
    using Source = std::function<std::optional<Bitmap>(std::string& error)>;

    explicit Texture(Bitmap pixels);
    Texture(int width, int height, Source source);
    ~Texture();
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    static std::shared_ptr<Texture> FromImage(Bitmap pixels);
    // A picture of the given (declared) size whose pixels come from `source` when wanted.
    static std::shared_ptr<Texture> FromSource(int width, int height, Source source);

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // The pixels; a picture that has none in memory decodes them now, on this thread.
    // Empty when the picture cannot be decoded.
    const Bitmap& pixels() const;
    // Edit the pixels, then call Apply(). The picture keeps them from now on.
    Bitmap& mutablePixels();
    void Apply() { ++version_; }

    // The pixels are in memory (always, for a picture not made from a source).
    bool resident() const { return hasPixels_; }
    // Decoding failed: the picture stays empty, and nobody asks again.
    bool failed() const { return failed_; }
    // The pixels can be let go and decoded again.
    bool reloadable() const { return static_cast<bool>(source_); }
    // What decodes them (empty when not reloadable), for pictures made from this one.
    const Source& source() const { return source_; }
    // Pixels have been in memory once (a renderer that needs them again decodes at once
    // rather than leave a hole where the picture was).
    bool wasDecoded() const { return everDecoded_ || !source_; }
    // Starts decoding on the worker unless the pixels are in memory or on their way. The
    // version grows when they arrive, so the next frame draws them.
    void RequestPixels() const;
    // Waits for a decode on its way (started by RequestPixels) and takes its pixels.
    void WaitForPixels() const;
    // Lets the full-size pixels go when they can be decoded again; true when they went.
    bool ReleasePixels() const;

    // Renderer-private cache slot (e.g. an uploaded GPU texture); released with the texture.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    mutable std::unique_ptr<BackendData> backend;
    mutable uint64_t backendVersion = 0;

private:
    struct PendingDecode;
    void TakeDecoded(std::optional<Bitmap> decoded, const std::string& error) const;

    mutable Bitmap pixels_;
    mutable int width_ = 0;  // from the header until the pixels arrive
    mutable int height_ = 0;
    Source source_;
    mutable std::shared_ptr<PendingDecode> pending_;
    uint64_t id_;
    mutable uint64_t version_ = 1;
    mutable bool hasPixels_ = true;
    mutable bool failed_ = false;
    mutable bool everDecoded_ = false;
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
