/*
 * Shows and hides the loading indicator and keeps its rotation in step with the panel's
 * visibility. Bind looks the child objects up once, from Awake or from an earlier call that needs
 * them, so the panel can be driven before it has woken.
 */
#include "app/LoadingPanel.h"

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace Quillora::UI {

void LoadingPanel::Awake() {
    if (!instance) instance = this;
    Bind();
    EnableSplashBackground(false);
    gameObject()->SetActive(false);
}

void LoadingPanel::OnDestroy() {
    if (instance == this) instance.Reset();
}

void LoadingPanel::Bind() {
    if (bound_) return;
    // Set before the lookups, so a child that is not found is not searched for again; uses of the
    // handles test them instead.
    bound_ = true;
    imgSplashBackground = gameObject()->Find("SplashBackground");
    uiBlocker = gameObject()->Find("UIBlocker");
    indicator = gameObject()->Find("Indicator");
}

void LoadingPanel::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(imgSplashBackground);
    remap.Fix(uiBlocker);
    remap.Fix(indicator);
}

void LoadingPanel::EnableDisableObject(bool value, bool shouldUIBlock) {
    Bind();
    isLoading = value;
    if (uiBlocker) uiBlocker->SetActive(shouldUIBlock);
    const bool wasShown = gameObject()->activeSelf();
    gameObject()->SetActive(value);
    // Only a change of visibility touches the rotation, so a repeated show call does not make the
    // ring jump back to its start.
    if (value != wasShown) Spin(value);
}

void LoadingPanel::EnableSplashBackground(bool value) {
    Bind();
    if (imgSplashBackground) imgSplashBackground->SetActive(value);
}

void LoadingPanel::Spin(bool on) {
    if (!indicator) return;
    // The rotation loops without end, so the old one is stopped and the angle zeroed before
    // another begins; otherwise they would pile up on the same object.
    Platform::TweenManager::Instance().Kill(indicator.Get(), false);
    indicator->transform.localRotation = 0;
    if (on)
        Platform::Tweens::Rotate(indicator.Get(), -360.f, SPIN_SECONDS_PER_TURN)
            .SetEase(Platform::Ease::Linear)
            .SetLoops(-1, Platform::LoopType::Restart);
}

}  // namespace Quillora::UI
