/*
 * Tweens one object's anchored y between 0 and the hidden position. Each move kills the running
 * tween first, so two tweens never pull at the same position, and a slide-out also schedules a
 * later step that puts the panel exactly in place and notifies the owner.
 */
#include "settings/SlidingPanel.h"

#include <cmath>

#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace Quillora::Settings {

void SlidingPanel::PlaceHidden() {
    if (!rectTransform) return;
    Stop();
    rectTransform->transform.anchoredPosition = hiddenPosition;
}

void SlidingPanel::SlideIn(Platform::Ease ease) {
    if (!rectTransform) return;
    Stop();
    Platform::Tweens::AnchorPosY(rectTransform.Get(), 0, SLIDE_DURATION).SetEase(ease);
}

void SlidingPanel::SlideOut(Platform::Object* owner, Platform::Ease ease, std::function<void()> switchOff) {
    if (rectTransform) {
        Stop();
        Platform::Tweens::AnchorPosY(rectTransform.Get(), hiddenPosition.y, SLIDE_DURATION).SetEase(ease);
    }
    // Cancelling first keeps a second SlideOut from leaving two switch-offs pending for the same
    // owner.
    Platform::Scheduler::Instance().CancelInvoke(owner, "SwitchOff");
    Platform::Scheduler::Instance().Invoke(owner, "SwitchOff", SWITCH_OFF_DELAY, [this, switchOff] {
        PlaceHidden();
        if (switchOff) switchOff();
    });
}

void SlidingPanel::Stop() {
    if (rectTransform) Platform::TweenManager::Instance().Kill(rectTransform.Get(), false);
}

bool SlidingPanel::IsShownPosition() const {
    // Half a unit of tolerance absorbs float remainders: y = 0.3 counts as shown, y = 0.5 does
    // not.
    return rectTransform && std::fabs(rectTransform->transform.anchoredPosition.y) < 0.5f;
}

}  // namespace Quillora::Settings
