#pragma once

#include "platform/core/Math.h"

namespace Platform {

// Placement of an object. Interface objects use anchors, pivot, anchored position and size
// (y grows upwards, anchors (0,0) = bottom-left of the parent, as layout authors expect);
// world objects use localPosition. Both use localScale and localRotation (degrees about z).
// The canvas layout pass writes the resolved screen rectangle into `screenRect`.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localPosition{0, 0, 0};
    Vector3 localScale{1, 1, 1};
    float localRotation = 0;

    // Resolved by the layout pass: rectangle in screen pixels (y down) as shown, with the
    // canvas scale and every local scale applied; lossyScale is the product of local scales.
    Rect screenRect{};
    Vector2 lossyScale{1, 1};
    // Bounds of this rectangle and every active descendant's, from the same pass, so a walk
    // can pass over a subtree a clip hides (unknown until the object was laid out once).
    Rect subtreeRect{};
    bool subtreeKnown = false;

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretch to fill the parent with no margins.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    // Local rectangle size given the parent's size (anchors spread plus sizeDelta).
    Vector2 SizeIn(Vector2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
};

}  // namespace Platform
