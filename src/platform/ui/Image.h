#pragma once

#include "platform/gfx/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

// Border of a 9-sliced sprite, in sprite pixels.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const SliceBorder&) const = default;
};

// A sprite (or, without one, a solid colour) filling the rectangle.
class Image : public ComponentT<Image, Graphic>, public ILayoutParticipant, public ILayoutSource {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced: corners keep their size (border / pixelsPerUnitMultiplier canvas units), edges
    // and centre stretch. Corners shrink together when the rectangle is too small for them.
    SliceBorder border;
    float pixelsPerUnitMultiplier = 1.f;
    bool fillCenter = true;
    // Filled: the part [0, fillAmount] from the origin (0 = left / bottom, 1 = right / top).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.f;

    // Size the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Draw(DrawContext& ctx) override;
    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override;
    bool LayoutInputsChanged() const override { return !(laidOut_ == LayoutKey()); }
    void KeepLayoutInputs() override { laidOut_ = LayoutKey(); }
    LayoutSizes CalculateLayoutSizes(int axis, Vector2 currentSize, float canvasScale) override;

private:
    // What the sizes it reports depend on.
    struct LayoutInputs {
        bool hasSprite = false;
        float width = 0, height = 0;
        Type type = Type::Simple;
        SliceBorder border;
        float pixelsPerUnitMultiplier = 1.f;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs LayoutKey() const {
        return {
            sprite != nullptr,      sprite ? sprite->rect.width : 0.f, sprite ? sprite->rect.height : 0.f, type, border,
            pixelsPerUnitMultiplier};
    }
    LayoutInputs laidOut_;

    void DrawSliced(DrawContext& ctx, const Rect& r, Vector2 scale, Color c);
    void DrawFilled(DrawContext& ctx, const Rect& r, Color c);
};

}  // namespace Platform
