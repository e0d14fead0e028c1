/*
 * Funnels both taps and calls from code through one check before onClick fires.
 */
#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Platform
