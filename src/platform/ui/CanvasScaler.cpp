/*
 * Derives the canvas scale from the screen size, falling back to 1 for unusable input.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace Platform {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Ratios 4 and 1 at match 0.5: the logs 2 and 0 blend to 1, giving 2.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

}  // namespace Platform
