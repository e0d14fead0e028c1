#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Fades and locks a whole subtree: alpha multiplies down the tree, interactable=false makes
// selectables below ignore input (while still catching it), blocksRaycasts=false lets taps
// pass through the subtree. ignoreParentGroups starts a fresh accumulation here.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    CanvasGroup() { AddRole(kRoleGroup); }
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether selectables on `go` may react, given every group above it.
    static bool AllowsInteraction(const class GameObject& go);
};

}  // namespace Platform
