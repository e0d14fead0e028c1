/*
 * Shows or hides the tapping hand with its text and runs its looping movement to match.
 * EnableDisableObject is the switch that keeps visibility and the sequence in step; StartAnim and
 * StopAnim touch only the movement.
 */
#include "stage/TapAnimation.h"

#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

namespace Quillora::Helpers {

void TapAnimation::Awake() {
    instance = this;
    if (handMe) handMe->SetActive(false);
    if (handText) handText->SetActive(false);
}

void TapAnimation::EnableDisableObject(bool v) {
    if (handMe) handMe->SetActive(v);
    if (handText) handText->SetActive(v);
    if (v) StartAnim();
    else StopAnim();
}

void TapAnimation::StartAnim() {
    // Ends a running loop first, so repeated starts do not leave two sequences moving the hand.
    // One round takes 1.4 s: 0.7 to y 162, then 0.7 to y 182.
    StopAnim();
    Platform::GameObject* hand = rectHand1.Get();
    if (!hand) return;
    mySequence = Platform::Sequence::Create();
    mySequence
        .Append(Platform::Tweens::AnchorPosY(hand, HAND_Y_LOW, HAND_MOVE_TIME).SetEase(Platform::Ease::InOutQuart))
        .Append(Platform::Tweens::AnchorPosY(hand, HAND_Y_HIGH, HAND_MOVE_TIME).SetEase(Platform::Ease::InOutQuart))
        .SetLoops(-1)
        .SetTarget(hand);
}

void TapAnimation::StopAnim() {
    if (mySequence.IsActive()) mySequence.Kill(true);
    mySequence = Platform::Sequence();
}

void TapAnimation::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(handMe);
    remap.Fix(handText);
    remap.Fix(rectHand1);
}

}  // namespace Quillora::Helpers
