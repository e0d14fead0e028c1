#pragma once

#include "platform/core/Component.h"
#include "platform/gfx/TextRasterizer.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// The nine anchor points, shared with text alignment.
using TextAnchor = TextAlign;

// Base of the layout groups: arranges the active children that do not ignore layout
// inside the padded rectangle, and reports the size it needs to its own parent or fitter.
class LayoutGroup : public Component, public ILayoutParticipant {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Writes the group's min / preferred / flexible size along `axis` into its node.
    virtual void CalculateLayout(LayoutTree& tree, int node, int axis) = 0;
    // Places the children along `axis` (the group's own size on that axis is final).
    virtual void SetLayout(LayoutTree& tree, int node, int axis) = 0;

    ILayoutParticipant* AsLayoutParticipant() override { return this; }
    void JoinLayout(LayoutNode& node) override { node.group = this; }
    bool LayoutInputsChanged() const override {
        return !(laidOutPadding_ == padding) || laidOutAlignment_ != childAlignment || SettingsChanged();
    }
    void KeepLayoutInputs() override {
        laidOutPadding_ = padding;
        laidOutAlignment_ = childAlignment;
        KeepSettings();
    }

protected:
    // The settings of the kind of group, as the last layout pass used them.
    virtual bool SettingsChanged() const = 0;
    virtual void KeepSettings() = 0;

    // 0 / 0.5 / 1 for left-centre-right (axis 0) or upper-middle-lower (axis 1).
    float AlignmentOnAxis(int axis) const;
    float StartOffset(const LayoutTree& tree, int node, int axis, float requiredSpaceWithoutPadding) const;
    static void SetLayoutInput(LayoutNode& n, int axis, float min, float preferred, float flexible);

private:
    RectOffset laidOutPadding_;
    TextAnchor laidOutAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace Platform
