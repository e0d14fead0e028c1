#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Graphic.h"

namespace Platform {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
};

// Base of the controls a player presses. With the ColorTint transition the target graphic
// (by default the Graphic on the same object) is tinted while pressed or not interactable.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void RemapReferences(const ReferenceRemap& remap) override { remap.Fix(targetGraphic); }

protected:
    void ApplyTint();

    bool pressed_ = false;
};

}  // namespace Platform
