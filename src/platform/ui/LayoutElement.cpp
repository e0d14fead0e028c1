/*
 * Hands this object's size overrides to its layout node, replacing any element set before.
 */
#include "platform/ui/LayoutElement.h"

namespace Platform {

void LayoutElement::JoinLayout(LayoutNode& node) { node.element = this; }

}  // namespace Platform
