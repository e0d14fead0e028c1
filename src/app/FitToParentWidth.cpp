/*
 * Each frame, measures the parent's width in canvas units and refits the panel only when that
 * width has changed.
 */
#include "app/FitToParentWidth.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Quillora::UI {

float FitToParentWidth::FittedWidth(float room) const {
    // With designWidth 700, margin 20 and reserved 0, a room of 600 gives 560 and a room of 900
    // gives 700. The outer max keeps a tiny room from giving a negative width.
    return std::max(0.f, std::min(designWidth, room - 2.f * margin - reserved));
}

void FitToParentWidth::Update(float /*deltaTime*/) {
    Platform::GameObject* go = gameObject();
    Platform::GameObject* parent = go->parent();
    auto* canvas = go->GetComponentInParent<Platform::Canvas>();
    if (!parent || !canvas || canvas->scaleFactor() <= 0) return;
    // screenRect is divided by the canvas scale to match the units of designWidth.
    const float room = parent->transform.screenRect.width / canvas->scaleFactor();
    if (room <= 0 || room == lastRoom_) return;
    lastRoom_ = room;
    if (designWidth <= 0) designWidth = go->transform.sizeDelta.x;
    if (designWidth <= 0) return;
    const float width = FittedWidth(room);
    if (scale) {
        // For a width of 560 out of 700, k is 0.8 on both axes, keeping the proportions.
        const float k = width / designWidth;
        go->transform.localScale = {k, k, go->transform.localScale.z};
    } else {
        go->transform.sizeDelta.x = width;
    }
}

}  // namespace Quillora::UI
