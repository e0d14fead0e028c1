#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

// Sizes its own rectangle to the min or preferred size of its content (a text's wrapped
// height, a layout group's total), per axis.
class ContentSizeFitter : public ComponentT<ContentSizeFitter>, public ILayoutParticipant {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
    void JoinLayout(LayoutNode& node) override { node.fitter = this; }
};

}  // namespace Platform
