/*
 * Moves a panel between its hidden position and y = 0, or fades it in place when reduced motion is
 * on. Each move first stops the tweens on the panel, and a slide out ends in a delayed call that
 * parks the panel and then runs the owner's callback.
 */
#include "settings/SlidingPanel.h"

#include <cmath>

#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "stage/ReducedMotion.h"

namespace Quillora::Settings {

using GamePlay::ReducedMotion;

void SlidingPanel::PlaceHidden() {
    if (!rectTransform) return;
    Stop();
    rectTransform->transform.anchoredPosition = hiddenPosition;
    // A fade out leaves the panel transparent, so full opacity is restored for the next opening.
    if (auto* group = rectTransform->GetComponent<Platform::CanvasGroup>()) group->alpha = 1.f;
}

void SlidingPanel::SlideIn(Platform::Ease ease) {
    if (!rectTransform) return;
    Stop();
    if (ReducedMotion::Enabled()) {
        rectTransform->transform.anchoredPosition.y = 0;
        ReducedMotion::Group(rectTransform.Get())->alpha = 0.f;
        ReducedMotion::Fade(rectTransform.Get(), 0.f, 1.f, SLIDE_DURATION).SetEase(ease);
        return;
    }
    if (auto* group = rectTransform->GetComponent<Platform::CanvasGroup>()) group->alpha = 1.f;
    Platform::Tweens::AnchorPosY(rectTransform.Get(), 0, SLIDE_DURATION).SetEase(ease);
}

void SlidingPanel::SlideOut(Platform::Object* owner, Platform::Ease ease, std::function<void()> switchOff) {
    if (rectTransform) {
        Stop();
        if (ReducedMotion::Enabled()) {
            auto* group = ReducedMotion::Group(rectTransform.Get());
            // Starting from the current alpha avoids a jump: closed at 0.4 during its fade in, the
            // panel goes from 0.4 to 0.
            ReducedMotion::Fade(rectTransform.Get(), group->alpha, 0.f, SLIDE_DURATION).SetEase(ease);
        } else {
            Platform::Tweens::AnchorPosY(rectTransform.Get(), hiddenPosition.y, SLIDE_DURATION).SetEase(ease);
        }
    }
    // Cancelling first keeps a single pending call per owner, so closing twice restarts the delay.
    // This runs even without a panel, so the owner is still switched off.
    Platform::Scheduler::Instance().CancelInvoke(owner, "SwitchOff");
    Platform::Scheduler::Instance().Invoke(owner, "SwitchOff", SWITCH_OFF_DELAY, [this, switchOff] {
        PlaceHidden();
        if (switchOff) switchOff();
    });
}

void SlidingPanel::Stop() {
    if (rectTransform) Platform::TweenManager::Instance().Kill(rectTransform.Get(), false);
}

// Within half a unit of 0 counts as shown, so a fading panel does too until it is parked.
bool SlidingPanel::IsShownPosition() const {
    return rectTransform && std::fabs(rectTransform->transform.anchoredPosition.y) < 0.5f;
}

}  // namespace Quillora::Settings
