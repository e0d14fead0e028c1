#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace Assets::Scripts::DressUp {

// A zoom button of the dress-up screen: zooms while pressed, and its release stops the
// zoom where it is.
class DressUpZoomButton : public Platform::ComponentT<DressUpZoomButton>,
                          public Platform::IPointerDownHandler,
                          public Platform::IPointerUpHandler {
public:
    std::function<void()> onPress;
    std::function<void()> onRelease;

    void OnPointerDown(const Platform::PointerEventData&) override {
        if (onPress) onPress();
    }
    void OnPointerUp(const Platform::PointerEventData&) override {
        if (onRelease) onRelease();
    }
};

}  // namespace Assets::Scripts::DressUp
