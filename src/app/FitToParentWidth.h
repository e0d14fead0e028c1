#pragma once

#include "platform/core/Component.h"

namespace Quillora::UI {

// Keeps a panel drawn for a 9:16 screen inside narrower ones (9:21 and beyond) and sensible in
// landscape: whenever the room its parent leaves changes, the panel takes its designed width
// or, when there is less room, that room, either by narrowing (its layout reflows) or, with
// `scale`, by shrinking as a whole (for rows of fixed-size parts).
class FitToParentWidth : public Platform::ComponentT<FitToParentWidth> {
public:
    float designWidth = 0;  // canvas units; the rectangle's width when first seen if 0
    float margin = 0;       // kept free on each side
    float reserved = 0;     // taken by siblings beside the panel (both sides together)
    bool scale = false;

    // The width (or, with `scale`, the scale) the panel takes with `room` canvas units of parent.
    float FittedWidth(float room) const;

    void Update(float deltaTime) override;

private:
    float lastRoom_ = -1.f;
};

}  // namespace Quillora::UI
