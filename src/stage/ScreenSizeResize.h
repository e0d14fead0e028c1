#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Platform {
class CanvasScaler;
}

namespace Quillora::GamePlay {

// Fits an interface canvas to the orientation: how its scaler matches the screen, the
// scale of one panel and the side margins of another. Every target is optional.
class ScreenSizeResize : public Platform::ComponentT<ScreenSizeResize> {
public:
    static constexpr float LANDSCAPE_MATCH = 0.6f;
    static constexpr float LANDSCAPE_SIDE_MARGIN = 200.f;

    Platform::Handle<Platform::CanvasScaler> canvasScaler;
    Platform::Handle<Platform::GameObject> rectTransform;
    float landscapeScalingFactor = 0.8f;
    Platform::Handle<Platform::GameObject> rectTransformWidthOnly;
    Platform::Vector2 res{0, 0}, resTmp{0, 0};

    void RecalcRect();
    void Start() override;
    void Update(float deltaTime) override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::GamePlay
