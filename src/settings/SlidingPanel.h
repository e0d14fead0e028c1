#pragma once

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace Quillora::Settings {

// The moving part of a panel that slides over the current screen: y = 0 is shown,
// `hiddenPosition` is out of sight. The owner switches itself off once the slide-out is over.
// With reduced motion on, the panel stays at its shown place and fades in and out over the
// slide's time instead; it is put back to `hiddenPosition` when switched off, as after a slide.
class SlidingPanel {
public:
    static constexpr float SLIDE_DURATION = 0.3f;
    // The panel is put away this long after the close action (the slide plus a margin).
    static constexpr float SWITCH_OFF_DELAY = 0.45f;

    Platform::Handle<Platform::GameObject> rectTransform;
    Platform::Vector2 hiddenPosition{0, 500};

    void PlaceHidden();
    void SlideIn(Platform::Ease ease);
    // Slides out, then `switchOff` runs SWITCH_OFF_DELAY after the call (on `owner`'s timer).
    void SlideOut(Platform::Object* owner, Platform::Ease ease, std::function<void()> switchOff);
    void Stop();
    bool IsShownPosition() const;
};

}  // namespace Quillora::Settings
