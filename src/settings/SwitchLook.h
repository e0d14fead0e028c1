#pragma once

namespace Platform {
class Toggle;
}

namespace Quillora::Settings {

// The sound switches are drawn as a pill with a knob: the knob (the toggle's child "Knob")
// sits at the right end while the switch is on and at the left end while it is off.
void ShowSwitchState(Platform::Toggle* toggle);

}  // namespace Quillora::Settings
