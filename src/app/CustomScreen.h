#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class CanvasGroup;
}

namespace Quillora {

// Base of every full-screen view. Screens exist from the start, hidden, and are shown and
// hidden by the BackStackManager, never destroyed.
//
// Life of a screen, in call order:
//   OnScreenInit(params)  opened by a push or a replace (shows it, plays the opening)
//   OpenAnimationFinished the opening is over; the stack then pauses or closes the screen below
//   OnScreenPause         another screen was pushed over it (and it may have been hidden)
//   OnScreenResume        the screen above was popped (shows it again)
//   OnScreenClose         popped or replaced (hides it); it can be opened again later
//
// Screens with both HasOpenAnim and HasCloseAnim and a CanvasGroup slide up from
// hiddenPosition while fading in, and fade out in place when closed. Screens without a
// CanvasGroup open and close at once whatever they declare.
class CustomScreen : public Platform::ComponentT<CustomScreen> {
public:
    static constexpr float ANIM_DURATION = 0.3f;

    Platform::Handle<Platform::CanvasGroup> canvasGroup;
    bool isCSInitialized = false;
    Platform::Vector2 hiddenPosition{0, -400};
    Platform::Handle<Platform::GameObject> nativeAdGO;

    Platform::RectTransform* rectTransform() const { return &gameObject()->transform; }

    virtual bool HasOpenAnim() { return false; }
    virtual bool HasCloseAnim() { return false; }
    virtual bool HasNativeAds() { return false; }
    virtual bool HasTapBarVisible() { return false; }
    virtual bool HasLeftPanel() { return false; }
    virtual void EnableDisableObject(bool b);
    virtual void OnScreenInit(const std::vector<std::string>& parameters);
    virtual void OnScreenResume();
    virtual void OnScreenPause() {}
    virtual void OnScreenClose();

    void _CloseWithAnimation();
    void _CloseWithoutAnimation();
    void OpenAnimationFinished();
    // The end of every close: input is free again and the screen hides.
    void _CustomDone1();

    // Native adverts are not part of this game; the hooks keep the screens' calls valid.
    Platform::GameObject* CreateNativeAd(Platform::GameObject* view, Platform::GameObject* parent,
                                         const std::string& templateName, int siblingIndex,
                                         const std::function<void()>& onFailure);
    Platform::GameObject* KillNativeAd() { return nativeAdGO.Get(); }
    Platform::GameObject* PauseNativeAd() { return nativeAdGO.Get(); }

    void RemapReferences(const Platform::ReferenceRemap& remap) override;

protected:
    // Slide to y = 0 and fade to `alpha` over `duration`; `done` runs when the fade completes.
    void PlaySlideFade(float alpha, float duration, std::function<void()> done);
    // Ends the screen's own open or close animation without its callbacks.
    void StopScreenAnimations();

private:
    Platform::TweenHandle slideTween_;
    Platform::TweenHandle fadeTween_;
};

}  // namespace Quillora
