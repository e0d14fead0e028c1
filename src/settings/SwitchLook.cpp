/*
 * Moves a toggle's knob to the end that matches its state, and leaves a toggle without a knob as
 * it is.
 */
#include "settings/SwitchLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace Quillora::Settings {

void ShowSwitchState(Platform::Toggle* toggle) {
    if (!toggle) return;
    auto* knob = toggle->gameObject()->Find("Knob");
    if (!knob) return;
    const float width = toggle->gameObject()->transform.sizeDelta.x;
    const float margin = 6;
    // With a width of 100 and a knob of 40, on gives x = 54 and off gives 6.
    knob->transform.anchoredPosition.x = toggle->isOn() ? width - knob->transform.sizeDelta.x - margin : margin;
}

}  // namespace Quillora::Settings
