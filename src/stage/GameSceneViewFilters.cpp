// The scene filters of GameSceneView: black, black and white, flashback, blur, blood, trauma
// and drunk. Like the rest of the stage, they are switched only when their flag differs
// from the previous step, so a filter that every step repeats keeps running undisturbed.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/world/Camera.h"
#include "platform/world/SpriteRenderer.h"
#include "stage/GameSceneView.h"

namespace Quillora::GamePlay {

using Platform::Color;
using Platform::GameObject;
using Platform::Scheduler;
using Platform::SpriteRenderer;
using Platform::Vector3;
namespace Tweens = Platform::Tweens;

namespace {

constexpr float TIME_BLUR_IN = 0.7f;
constexpr float TIME_BLUR_IN_NEW_BACKGROUND = 2.0f;
constexpr float TIME_BLUR_OUT = 0.7f;
// The cancel delays outlast the last jitter pulse, so no tween is still moving a layer when its
// position is reset: trauma tweens run at most 0.5 s against 0.7 s, drunk ones at most 0.3 s
// against 0.5 s.
constexpr float TIME_TRAUMA_CANCEL = 0.7f;
constexpr float TIME_DRUNK_CANCEL = 0.5f;
constexpr float TRAUMA_INTERVAL = 0.5f;
constexpr float DRUNK_INTERVAL = 0.33f;

// Registers the tween under the renderer itself, which is what lets BlurIn and BlurOut stop a
// running fade with Kill(r). The renderer must outlive the tween, because both lambdas hold the
// raw pointer.
Platform::TweenHandle TweenColor(SpriteRenderer* r, Color to, float duration) {
    return Tweens::Rgba(
        r, [r] { return r->color; }, [r](Color c) { r->color = c; }, to, duration);
}

}  // namespace

// Ends the filters that the new state drops and returns the longest time any of them needs, not
// the sum. Drunk ending alone gives max(0, 0.5, 0.7) = 0.7 s; with nothing to end the result is 0.
float GameSceneView::Anim_CloseSceneFilters() {
    float wait = 0;
    if (prevState.filterBlur && !currState.filterBlur) {
        BlurOut();
        wait = TIME_BLUR_OUT;
    }
    if (prevState.filterTrauma && !currState.filterTrauma) {
        Scheduler::Instance().CancelInvoke(this, "TraumaEffect");
        Scheduler::Instance().Invoke(this, "CancelTraumaEffect", TIME_TRAUMA_CANCEL, [this] { CancelTraumaEffect(); });
        wait = std::max(wait, TIME_TRAUMA_CANCEL);
    }
    if (prevState.filterDrunk && !currState.filterDrunk) {
        Scheduler::Instance().CancelInvoke(this, "DrunkEffect");
        // The jitter starts only 1 s after the filter does. If the filter ends sooner, this
        // pending call would otherwise still start the repeating DrunkEffect.
        Scheduler::Instance().CancelInvoke(this, "InitDrunkEffect");
        Scheduler::Instance().Invoke(this, "CancelDrunkEffect", TIME_DRUNK_CANCEL, [this] { CancelDrunkEffect(); });
        BlurOut();
        wait = std::max({wait, TIME_DRUNK_CANCEL, TIME_BLUR_OUT});
    }
    return wait;
}

void GameSceneView::Anim_StartSceneFilters() {
    // Comes before the blur steps because it overwrites the blurred layer's colour, alpha
    // included, while BlurIn needs to start from transparent white.
    if (prevState.filterBlack != currState.filterBlack) {
        imgBackground->SetActive(true);
        const Color c = currState.filterBlack ? Color::Black() : Color::White();
        sprBackground->color = c;
        sprBackgroundBlurred->color = c;
        sprBackground->gameObject()->SetActive(true);
    }
    if (prevState.filterBlackAndWhite != currState.filterBlackAndWhite)
        SetEffect(cameraGrayscale, currState.filterBlackAndWhite);
    if (prevState.filterFlashback != currState.filterFlashback) {
        SetEffect(cameraSepiaTone, currState.filterFlashback);
        if (!cameraColorCorrectionCurves.empty()) SetEffect(cameraColorCorrectionCurves[0], currState.filterFlashback);
    }
    // A blur kept on across a change of background fades the new blurred copy in as well:
    // the new background leaves its blurred layer black, which would hide the stage.
    const bool blurKeptOverNewBackground =
        prevState.filterBlur && currState.filterBlur && currState.isSceneFadeInEffect;
    if ((!prevState.filterBlur && currState.filterBlur) || blurKeptOverNewBackground) BlurIn();
    if (prevState.filterBlood != currState.filterBlood) {
        if (sprBlood) sprBlood->gameObject()->SetActive(currState.filterBlood);
        if (cameraColorCorrectionCurves.size() > 1) SetEffect(cameraColorCorrectionCurves[1], currState.filterBlood);
    }
    // Only the start of the pulses is handled here; Anim_CloseSceneFilters stops them. The camera
    // blur is switched in both directions.
    if (prevState.filterTrauma != currState.filterTrauma) {
        SetEffect(cameraBlurOptimized, currState.filterTrauma);
        if (currState.filterTrauma)
            Scheduler::Instance().InvokeRepeating(this, "TraumaEffect", TRAUMA_INTERVAL, TRAUMA_INTERVAL,
                                                  [this] { TraumaEffect(); });
    }
    if (!prevState.filterDrunk && currState.filterDrunk) {
        BlurIn();
        // Without a new background the 0.7 s blur fade is over before this runs. The first jitter
        // then comes at about 1 + 0.33 = 1.33 s.
        Scheduler::Instance().Invoke(this, "InitDrunkEffect", 1.f, [this] { InitDrunkEffect(); });
    }
}

float GameSceneView::BlurIn() {
    const float duration = currState.isSceneFadeInEffect ? TIME_BLUR_IN_NEW_BACKGROUND : TIME_BLUR_IN;
    SpriteRenderer* r = sprBackgroundBlurred;
    Platform::TweenManager::Instance().Kill(r);
    // A BlurOut shortly before may have left a hide pending, which would switch the layer off in
    // the middle of this fade.
    Scheduler::Instance().CancelInvoke(this, "HideBlurredBack");
    r->color = Color::White().WithAlpha(0);
    TweenColor(r, Color::White(), duration).SetEase(Platform::Ease::Linear);
    imgBackgroundBlurred->SetActive(true);
    return duration;
}

// Fades from whatever colour the layer has now, so a blur interrupted halfway does not jump. The
// layer is deactivated once the fade has had its full time.
float GameSceneView::BlurOut() {
    SpriteRenderer* r = sprBackgroundBlurred;
    Platform::TweenManager::Instance().Kill(r);
    TweenColor(r, Color::White().WithAlpha(0), TIME_BLUR_OUT).SetEase(Platform::Ease::Linear);
    Scheduler::Instance().Invoke(this, "HideBlurredBack", TIME_BLUR_OUT, [this] { HideBlurredBack(); });
    return TIME_BLUR_OUT;
}

void GameSceneView::HideBlurredBack() { imgBackgroundBlurred->SetActive(false); }

void GameSceneView::TraumaEffect() {
    if (camera && cameraBlurOptimized >= 0) {
        Platform::Camera* cam = camera;
        const size_t idx = static_cast<size_t>(cameraBlurOptimized);
        // Lasts as long as the pulse interval, so the blur size drifts from one random value to
        // the next without a pause.
        Tweens::Float(
            cam, [cam, idx] { return cam->effects[idx].blurSize; },
            [cam, idx](float v) { cam->effects[idx].blurSize = v; }, Random(0, 3), 0.5f);
    }
    const float dx = Random(-0.12f, 0.12f);
    const float dy = Random(-0.12f, 0.12f);
    // Both layers get the same offset, which keeps the blurred copy aligned with the picture under
    // it.
    for (bool blurred : {false, true}) MoveLayerLocal(BackgroundLayer(blurred), {dx, dy}, 0.25f);
}

void GameSceneView::CancelTraumaEffect() {
    for (bool blurred : {false, true}) {
        GameObject* l = BackgroundLayer(blurred);
        l->transform.localPosition = {0, 0, l->transform.localPosition.z};
    }
}

// Records the resting places once, before any jitter, as the fixed base for every DrunkEffect
// pulse.
void GameSceneView::InitDrunkEffect() {
    for (int i = 0; i < MAX_CHARACTERS; ++i) drunkCharacterLocation[i] = imgCharacter[i]->transform.localPosition;
    Scheduler::Instance().InvokeRepeating(this, "DrunkEffect", DRUNK_INTERVAL, DRUNK_INTERVAL,
                                          [this] { DrunkEffect(); });
}

void GameSceneView::DrunkEffect() {
    TweenColor(sprBackgroundBlurred, Color::White().WithAlpha(Random(0, 1)), 0.3f).SetEase(Platform::Ease::Linear);
    MoveLayerLocal(imgBackground.Get(), {Random(-0.12f, 0.12f), Random(-0.12f, 0.12f)}, 0.25f);
    // Unlike in the trauma effect, the blurred copy gets its own, wider offset, so the two layers
    // drift apart like double vision.
    MoveLayerLocal(imgBackgroundBlurred.Get(), {Random(-0.3f, 0.3f), Random(-0.3f, 0.3f)}, 0.25f);
    // Drawn once per pulse, so all the slots sway together and keep their spacing.
    const float ox = Random(-0.12f, 0.12f);
    const float oy = Random(-0.12f, 0.12f);
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
        // Measured from the recorded place, not the current one, so offsets never add up: from x =
        // 1.0, an offset of 0.1 and then -0.05 gives 1.1 and then 0.95.
        const Vector3 to = drunkCharacterLocation[i] + Vector3{ox, oy, 0};
        Tweens::LocalMove(imgCharacter[i].Get(), to, 0.3f);
    }
}

void GameSceneView::CancelDrunkEffect() {
    for (bool blurred : {false, true}) {
        GameObject* l = BackgroundLayer(blurred);
        // Keeps z, so the layer's depth is unchanged.
        l->transform.localPosition = {0, 0, l->transform.localPosition.z};
    }
}

}  // namespace Quillora::GamePlay
