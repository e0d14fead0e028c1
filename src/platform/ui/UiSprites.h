#pragma once

#include <string_view>

#include "platform/gfx/Texture.h"
#include "platform/ui/Image.h"

namespace Platform {

// A generated sprite ready for a sliced Image: border and pixels-per-unit multiplier included.
struct SlicedSprite {
    SpritePtr sprite;
    SliceBorder border;
    float pixelsPerUnitMultiplier = 1.f;

    // Puts the sprite on an image as a 9-slice.
    void ApplyTo(Image& image) const;
};

// Procedural interface pictures: white shapes with antialiased edges, tinted by the Image
// colour. They are drawn at twice their canvas size so corners stay smooth on large screens,
// and cached per shape for the whole run.
class UiSprites {
public:
    // A rounded rectangle with corner radius `radius` canvas units; sliced, it makes panels
    // of any size, and a pill when the rectangle's height is 2 × radius.
    static SlicedSprite RoundedRect(float radius, Color fill = Color::White());
    // A rounded rectangle outline of `thickness` units.
    static SlicedSprite RoundedOutline(float radius, float thickness, Color fill = Color::White());
    // A filled circle of `diameter` canvas units (simple, not sliced).
    static SlicedSprite Circle(float diameter, Color fill = Color::White());
    // "@rounded:24", "@outline:24:3", "@circle:64"; false when `name` is not one of them.
    static bool FromName(std::string_view name, SlicedSprite& out);
    static void ClearCache();
};

}  // namespace Platform
