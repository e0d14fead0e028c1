#pragma once

#include "platform/core/Component.h"
#include "platform/gfx/TextRasterizer.h"
#include "platform/ui/LayoutTree.h"

namespace Platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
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

    void JoinLayout(LayoutNode& node) override { node.group = this; }

protected:
    // 0 / 0.5 / 1 for left-centre-right (axis 0) or upper-middle-lower (axis 1).
    float AlignmentOnAxis(int axis) const;
    float StartOffset(const LayoutTree& tree, int node, int axis, float requiredSpaceWithoutPadding) const;
    static void SetLayoutInput(LayoutNode& n, int axis, float min, float preferred, float flexible);
};

}  // namespace Platform
