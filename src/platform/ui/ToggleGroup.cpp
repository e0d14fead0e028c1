/*
 * Tracks the member toggles and decides which may be on. A toggle reports turning on, the group
 * calls SetIsOn(false) on the others that are on, and while the group is active those calls come
 * back through AllowsOff.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace Platform {

void ToggleGroup::RegisterToggle(Toggle* t) {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    for (auto& h : toggles_)
        if (h.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Turning a member off runs its listeners, which may register or unregister toggles; looping
    // over a copy keeps the iteration valid.
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.Get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool saved = allowSwitchOff;
    // Without this the last member on would refuse to turn off.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.Get()) t->SetIsOn(false);
    allowSwitchOff = saved;
}

bool ToggleGroup::AllowsOff(const Toggle* t) const {
    if (allowSwitchOff) return true;
    for (auto& h : toggles_)
        if (Toggle* o = h.Get(); o && o != t && o->isOn()) return true;
    return false;
}

}  // namespace Platform
