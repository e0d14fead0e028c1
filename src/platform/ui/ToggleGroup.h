#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {

class Toggle;

// At most one toggle of the group is on (exactly one unless allowSwitchOff).
class ToggleGroup : public ComponentT<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copy starts without members: the copied toggles register themselves again.
    ToggleGroup(const ToggleGroup& o) : ComponentT<ToggleGroup>(o), allowSwitchOff(o.allowSwitchOff) {}

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Called by a member that turned on: every other member turns off.
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff();
    // Whether `t` may turn off (not the last one on, unless allowSwitchOff).
    bool AllowsOff(const Toggle* t) const;

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Platform
