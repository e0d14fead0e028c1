/*
 * Declares a two-state control whose state, check mark and group change together through its
 * setters.
 */
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

// An on/off switch; `graphic` (a check mark) is shown while on.
class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Skips only this toggle's listeners; members the group turns off still notify theirs.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;
    void RemapReferences(const ReferenceRemap& remap) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    // Changed only in Set, which applies the group's rule and updates the graphic.
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace Platform
