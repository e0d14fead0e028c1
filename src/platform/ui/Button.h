#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

// Calls onClick when tapped while interactable. A tap on a button that is not interactable
// is still caught by it and goes no further.
class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Same as a tap, for code and automation.
    void Press();
};

}  // namespace Platform
