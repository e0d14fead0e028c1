/*
 * Keeps a pressable control's tint in step with its state. Pointer events set pressed_ and tint at
 * once; Update tints again each frame because interactable flags and canvas groups can change
 * without any call here. The disabled colour wins over pressed, and pressed over normal.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::AllowsInteraction(*gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic && gameObject()) targetGraphic = gameObject()->GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::Update(float) { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = false;
    if (transition == Transition::ColorTint && targetGraphic) targetGraphic->tint = colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press that begins while interaction is blocked is not recorded, even if interaction
    // returns before release.
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    if (!targetGraphic && gameObject()) targetGraphic = gameObject()->GetComponent<Graphic>();
    if (!targetGraphic) return;
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    targetGraphic->tint = {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

}  // namespace Platform
