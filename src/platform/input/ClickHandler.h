#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace Platform {

// Reacts to taps on its object (or on children that do not handle the tap themselves):
// tap-to-continue areas, backgrounds, dismissable overlays.
class ClickHandler : public ComponentT<ClickHandler>, public IPointerClickHandler {
public:
    std::function<void(const PointerEventData&)> onClick;

    void OnPointerClick(const PointerEventData& e) override {
        if (onClick) onClick(e);
    }
};

}  // namespace Platform
