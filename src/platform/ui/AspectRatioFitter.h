#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

// Keeps the rectangle at aspectRatio (width / height): one side follows the other, or the
// rectangle fits inside / envelops its parent, centred.
class AspectRatioFitter : public ComponentT<AspectRatioFitter>, public ILayoutParticipant {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.f;

    void JoinLayout(LayoutNode& node) override { node.aspect = this; }
};

}  // namespace Platform
