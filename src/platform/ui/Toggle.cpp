/*
 * Switches a toggle on and off while its group keeps the members exclusive. Clicks and setters end
 * in Set, which asks the group before turning off and tells it after turning on.
 */
#include "platform/ui/Toggle.h"

namespace Platform {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // The last toggle on in a group stays on unless the group allows none.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->AllowsOff(this)) return;
    // Set before the group is told: it turns the others off through AllowsOff, which must already
    // find this one on.
    isOn_ = on;
    ShowGraphic();
    // Listeners of the other members run inside NotifyToggleOn and may destroy this toggle.
    Handle<Toggle> self(this);
    if (on && group_) group_->NotifyToggleOn(this);
    if (notify && self) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.Get() == g) return;
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (!g) return;
    // Registered first, or AllowsOff would not find this toggle and would keep the old one on.
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    ShowGraphic();
    if (group_) group_->RegisterToggle(this);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::RemapReferences(const ReferenceRemap& remap) {
    Selectable::RemapReferences(remap);
    remap.Fix(graphic);
    remap.Fix(group_);
}

}  // namespace Platform
