/*
 * Registers the element with its layout node and reports edits by comparing its seven settings
 * with those kept from the last layout pass.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>
#include <iterator>

namespace Platform {

void LayoutElement::JoinLayout(LayoutNode& node) { node.element = this; }

bool LayoutElement::LayoutInputsChanged() const {
    const float now[7] = {ignoreLayout ? 1.f : 0.f, minWidth,      minHeight,     preferredWidth,
                          preferredHeight,          flexibleWidth, flexibleHeight};
    return !std::equal(std::begin(now), std::end(now), std::begin(laidOut_));
}

void LayoutElement::KeepLayoutInputs() {
    // Must list the settings in the same order as LayoutInputsChanged, which compares by position.
    const float now[7] = {ignoreLayout ? 1.f : 0.f, minWidth,      minHeight,     preferredWidth,
                          preferredHeight,          flexibleWidth, flexibleHeight};
    std::copy(std::begin(now), std::end(now), std::begin(laidOut_));
}

}  // namespace Platform
