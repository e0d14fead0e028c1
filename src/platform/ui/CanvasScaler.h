#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

// Scales a canvas so a layout authored at referenceResolution fits any screen. With
// ScaleWithScreenSize the factor blends the width and height ratios logarithmically
// (matchWidthOrHeight 0 = match width, 1 = match height), so that halfway between a screen
// twice as wide and one half as tall gives 1, not 1.25.
class CanvasScaler : public ComponentT<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.f;
    float scaleFactor = 1.f;  // ConstantPixelSize

    float ComputeScaleFactor(Vector2 screenSizePx) const;
};

}  // namespace Platform
