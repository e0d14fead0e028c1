#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

// Overrides the sizes an object reports to its layout group; -1 leaves a value to the
// object's own content (text, sprite, nested group).
class LayoutElement : public ComponentT<LayoutElement>, public ILayoutParticipant {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override;
    bool LayoutInputsChanged() const override;
    void KeepLayoutInputs() override;

private:
    float laidOut_[7] = {};
};

}  // namespace Platform
