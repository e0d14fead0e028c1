#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"

namespace Platform {

// One textured (or solid, when texture is null) quad in screen pixels, y down.
struct DrawCmd {
    TexturePtr texture;           // null: solid colour fill
    uint64_t textureVersion = 0;  // texture->version() when recorded; part of change detection
    Rect uv{0, 0, 1, 1};          // normalised texture coordinates, y down
    Vector2 quad[4];              // corners: top-left, top-right, bottom-right, bottom-left
    Color color;                  // tint, alpha already multiplied by canvas-group alpha
    bool clipped = false;         // scroll views clip their content
    RectInt clip{};

    bool operator==(const DrawCmd& o) const;
};

// Full-screen effects a camera applies to its own layer before it is composited.
struct ImageEffect {
    enum class Kind { Grayscale, Sepia, ColorCurves, Blur };
    Kind kind = Kind::Grayscale;
    float amount = 1.f;      // 0..1 blend with the unaffected picture
    int blurIterations = 0;  // Blur
    float blurSize = 0;      // Blur, in pixels
    // ColorCurves: 256-entry lookup per channel (empty = identity).
    std::vector<uint8_t> curveR, curveG, curveB;
    bool operator==(const ImageEffect& o) const = default;
};

// Draws of one camera (the world stage) or one canvas, with the camera's effects.
struct DrawLayer {
    std::string name;
    std::vector<DrawCmd> cmds;
    std::vector<ImageEffect> effects;
    bool operator==(const DrawLayer& o) const = default;
};

// Everything that makes one frame, back to front. Frames whose list equals the previous
// one (and with nothing animating) are not rendered at all.
struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawLayer> layers;
    bool operator==(const DrawList& o) const = default;
};

}  // namespace Platform
