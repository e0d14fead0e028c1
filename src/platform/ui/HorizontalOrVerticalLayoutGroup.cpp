/*
 * Lays out children in a row or a column with the same code for both directions, one axis per
 * call. CalculateLayout gathers the children's sizes into the group's own totals: summed along the
 * direction of the group, and the largest one across it. SetLayout goes the other way and divides
 * the group's final size among the children using those totals. Both read each child through
 * ChildSizes, so measuring and placing agree on what a child asks for.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Platform {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutTree& tree, int child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    const LayoutNode& c = const_cast<LayoutTree&>(tree).nodes()[child];
    // A child whose size is not controlled keeps its own sizeDelta, so minimum and preferred are
    // equal and there is nothing to squeeze.
    if (!control) {
        min = axis == 0 ? c.go->transform.sizeDelta.x : c.go->transform.sizeDelta.y;
        preferred = min;
        flexible = 0;
    } else {
        min = c.minSize[axis];
        preferred = c.preferredSize[axis];
        flexible = c.flexibleSize[axis];
    }
    // Raises the weight to at least 1 but keeps a larger one, so a child with flexible 3 still
    // gets three shares.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(LayoutTree& tree, int node, int axis) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the axis across the group: width (0) in a column, height (1) in a row.
    bool alongOtherAxis = isVertical_ ^ (axis == 1);
    int count = 0;
    tree.ForEachLayoutChild(node, [&](int c) {
        float mn, pref, flex;
        ChildSizes(tree, c, axis, control, expand, mn, pref, flex);
        if (alongOtherAxis) {
            totalMin = std::max(mn + combinedPadding, totalMin);
            totalPreferred = std::max(pref + combinedPadding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pref + spacing;
            totalFlexible += flex;
        }
        ++count;
    });
    // The loop added a gap after each child, the last included: three children of 100 with spacing
    // 10 sum to 330, corrected to 320. An empty group has no gap to remove.
    if (!alongOtherAxis && count > 0) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may report a preferred size below its minimum; the total never does.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInput(tree.nodes()[node], axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(LayoutTree& tree, int node, int axis) {
    auto& nodes = tree.nodes();
    float size = nodes[node].size[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical_ ^ (axis == 1);
    float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
    auto childSizeDelta = [&](int c) {
        return axis == 0 ? nodes[c].go->transform.sizeDelta.x : nodes[c].go->transform.sizeDelta.y;
    };

    if (alongOtherAxis) {
        float innerSize = size - paddingSum;
        tree.ForEachLayoutChild(node, [&](int c) {
            float mn, pref, flex;
            ChildSizes(tree, c, axis, control, expand, mn, pref, flex);
            // A child fills the inner size only if it is flexible, otherwise it stops at its
            // preferred size. With 180 inside, minimum 50 and preferred 100, it gets 100, or 180
            // when flexible. The inner max calls keep the upper bound from falling below the lower
            // one, which std::clamp requires.
            float required = std::clamp(innerSize, mn, flex > 0 ? std::max(mn, size) : std::max(mn, pref));
            float start = StartOffset(tree, node, axis, required);
            if (control) tree.SetChildAlongAxis(c, axis, start, required);
            else tree.SetChildPositionAlongAxis(c, axis, start + (required - childSizeDelta(c)) * alignment);
        });
        return;
    }

    // Totals were computed bottom-up just before; the group's own sizes along this axis.
    float totalMin = nodes[node].minSize[axis];
    float totalPreferred = nodes[node].preferredSize[axis];
    float totalFlexible = nodes[node].flexibleSize[axis];
    // Without this flag the totals in the node are not relied on, so they are computed here before
    // use.
    if (!nodes[node].needsSizes) {
        CalculateLayout(tree, node, axis);
        totalMin = nodes[node].minSize[axis];
        totalPreferred = nodes[node].preferredSize[axis];
        totalFlexible = nodes[node].flexibleSize[axis];
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // Nobody takes the surplus, so the whole block is moved by the alignment. StartOffset adds
        // the padding itself, hence the subtraction.
        if (totalFlexible == 0) pos = StartOffset(tree, node, axis, totalPreferred - paddingSum);
        else if (totalFlexible > 0) flexMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // How far children grow from minimum to preferred: totals of 100 and 300 in a size of 200 give
    // 0.5. Below the total minimum it stays 0 and the children run past the group's end. The test
    // avoids dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    tree.ForEachLayoutChild(node, [&](int c) {
        float mn, pref, flex;
        ChildSizes(tree, c, axis, control, expand, mn, pref, flex);
        // A surplus of 80 over weights 1 and 3 gives a multiplier of 20, so those children gain 20
        // and 60.
        float childSize = Lerp(mn, pref, minMaxLerp) + flex * flexMultiplier;
        // An uncontrolled child keeps its size and is only aligned inside the slot it was given;
        // the next child still starts after the full slot.
        if (control) tree.SetChildAlongAxis(c, axis, pos, childSize);
        else tree.SetChildPositionAlongAxis(c, axis, pos + (childSize - childSizeDelta(c)) * alignment);
        pos += childSize + spacing;
    });
}

}  // namespace Platform
