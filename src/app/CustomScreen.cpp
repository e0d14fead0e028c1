/*
 * Opens and closes a single screen and reports to BackStackManager. OnScreenInit shows the object
 * and, if there is an opening animation and a canvas group, fades it in; either way the end of the
 * opening reaches the manager. The close methods end in _CustomDone1, which lowers the input
 * blocker and hides the object. Both directions share one pair of tweens, so a new movement stops
 * the previous one.
 */
#include "app/CustomScreen.h"

#include "app/BackStackManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Quillora {

void CustomScreen::EnableDisableObject(bool b) { gameObject()->SetActive(b); }

void CustomScreen::OnScreenInit(const std::vector<std::string>& /*parameters*/) {
    // The canvas group is looked up once and kept, since the same screen can be opened repeatedly.
    if (!isCSInitialized) {
        canvasGroup = gameObject()->GetComponent<Platform::CanvasGroup>();
        isCSInitialized = true;
    }
    nativeAdGO.Reset();
    EnableDisableObject(true);
    if (!HasOpenAnim() || !canvasGroup) {
        // Reached without an animation; a closing still in progress must be stopped or it would
        // hide the screen just opened.
        StopScreenAnimations();
        OpenAnimationFinished();
        return;
    }
    canvasGroup->alpha = 0;
    // The callback holds a handle and not this, because the screen may be destroyed while the
    // tween runs.
    Platform::Handle<CustomScreen> self(this);
    PlaySlideFade(1.f, ANIM_DURATION, [self] {
        if (self) self->OpenAnimationFinished();
    });
}

void CustomScreen::OnScreenResume() { EnableDisableObject(true); }

void CustomScreen::OnScreenClose() { EnableDisableObject(false); }

void CustomScreen::PlaySlideFade(float alpha, float duration, std::function<void()> done) {
    // A close started while the opening still plays (or the other way round) must not let the
    // older animation's completion run later and pause, close or reveal the wrong screen.
    StopScreenAnimations();
    slideTween_ = Platform::Tweens::AnchorPosY(gameObject(), 0.f, duration);
    slideTween_.SetEase(Platform::Ease::InQuad);
    Platform::CanvasGroup* g = canvasGroup.Get();
    // Only the fade carries the completion, so done is not called once for each tween.
    fadeTween_ = Platform::Tweens::Float(
                     g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration)
                     .OnComplete(std::move(done));
}

void CustomScreen::StopScreenAnimations() {
    slideTween_.Kill(false);
    fadeTween_.Kill(false);
}

void CustomScreen::_CloseWithAnimation() {
    if (HasCloseAnim() && canvasGroup) {
        Platform::Handle<CustomScreen> self(this);
        PlaySlideFade(0.f, ANIM_DURATION, [self] {
            if (self) self->_CustomDone1();
        });
        return;
    }
    StopScreenAnimations();
    // Puts the screen back at its hidden position, so that its next opening slides in from there.
    if (HasOpenAnim() && canvasGroup) rectTransform()->anchoredPosition = hiddenPosition;
    _CustomDone1();
}

void CustomScreen::_CloseWithoutAnimation() {
    // No completion is passed because _CustomDone1 is called directly below and would otherwise
    // run twice.
    if (HasCloseAnim() && canvasGroup) PlaySlideFade(0.f, 0.f, nullptr);
    else StopScreenAnimations();
    _CustomDone1();
}

void CustomScreen::_CustomDone1() {
    BackStackManager::Instance().SetBlockUI(false);
    OnScreenClose();
}

void CustomScreen::OpenAnimationFinished() { BackStackManager::Instance()._NotifyThatNewScreenAnimFinished(); }

// This version returns the view unchanged and never calls onFailure.
Platform::GameObject* CustomScreen::CreateNativeAd(Platform::GameObject* view, Platform::GameObject* /*parent*/,
                                                   const std::string& /*templateName*/, int /*siblingIndex*/,
                                                   const std::function<void()>& /*onFailure*/) {
    return view;
}

void CustomScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(canvasGroup);
    remap.Fix(nativeAdGO);
}

}  // namespace Quillora
