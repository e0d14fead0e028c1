#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Clips drawing and hit testing of this object's subtree to its rectangle (scroll viewports).
class RectMask2D : public ComponentT<RectMask2D> {
public:
    RectMask2D() { AddRole(kRoleMask); }
};

}  // namespace Platform
