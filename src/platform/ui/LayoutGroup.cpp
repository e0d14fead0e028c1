/*
 * Arithmetic shared by the layout groups: where content starts under a given alignment, and how
 * sizes are stored in the node.
 */
#include "platform/ui/LayoutGroup.h"

namespace Platform {

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the nine anchors being numbered row by row: 5 gives 1 across (right) and 0.5 down
    // (middle).
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(const LayoutTree& tree, int node, int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = const_cast<LayoutTree&>(tree).nodes()[node].size[axis];
    // Negative when the content is too large; centred content then overflows both sides equally.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInput(LayoutNode& n, int axis, float min, float preferred, float flexible) {
    n.minSize[axis] = min;
    n.preferredSize[axis] = preferred;
    n.flexibleSize[axis] = flexible;
}

}  // namespace Platform
