#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"

namespace Quillora::Helpers {

// The hand that invites the player to tap: it bobs up and down while shown.
class TapAnimation : public Platform::ComponentT<TapAnimation> {
public:
    static constexpr float HAND_Y_LOW = 162.f;
    static constexpr float HAND_Y_HIGH = 182.f;
    static constexpr float HAND_MOVE_TIME = 0.7f;

    static inline Platform::Handle<TapAnimation> instance;

    Platform::Handle<Platform::GameObject> handMe;
    Platform::Handle<Platform::GameObject> handText;
    // The hand's rectangle, the object that moves.
    Platform::Handle<Platform::GameObject> rectHand1;
    Platform::Sequence mySequence;

    // Registers the hint and hides it.
    void Awake() override;
    void EnableDisableObject(bool v);
    void StartAnim();
    void StopAnim();
    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::Helpers
