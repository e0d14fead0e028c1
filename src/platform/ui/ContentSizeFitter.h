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
    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override { node.fitter = this; }
    bool LayoutInputsChanged() const override { return laidOut_[0] != horizontalFit || laidOut_[1] != verticalFit; }
    void KeepLayoutInputs() override {
        laidOut_[0] = horizontalFit;
        laidOut_[1] = verticalFit;
    }

private:
    FitMode laidOut_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace Platform
