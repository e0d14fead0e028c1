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

    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override { node.aspect = this; }
    bool LayoutInputsChanged() const override { return laidOutMode_ != aspectMode || laidOutRatio_ != aspectRatio; }
    void KeepLayoutInputs() override {
        laidOutMode_ = aspectMode;
        laidOutRatio_ = aspectRatio;
    }

private:
    AspectMode laidOutMode_ = AspectMode::None;
    float laidOutRatio_ = 1.f;
};

}  // namespace Platform
