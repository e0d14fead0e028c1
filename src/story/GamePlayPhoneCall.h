#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class Image;
}

namespace Quillora::GamePlay {

// The call screen of the phone-call steps: it slides up over the scene, and the answer icon
// slides away while the hang-up icon takes the middle, as if the call were being taken. It
// shows no text; the step's bubbles stay the gameplay screen's. With reduced motion on, it
// fades in where it rests and the icons cross-fade instead of sliding.
//
// Layout "GamePlayPhoneCall":
//   <root>                        the call screen; its placement is the shown place
//     Screen/Background           imgBackground
//     Screen/Icons/IconHangup     iconHangup
//     Screen/Icons/IconAnswer     iconAnswer
// Positions are anchored positions; z is kept for the remembered places only.
class GamePlayPhoneCall : public Platform::ComponentT<GamePlayPhoneCall> {
public:
    static constexpr const char* LAYOUT_NAME = "GamePlayPhoneCall";
    static constexpr const char* BACKGROUND_RESOURCE = "Default/chapter-background";
    static constexpr float ANSWER_ICON_AWAY_X = 1000.f;

    static inline Platform::Handle<GamePlayPhoneCall> instance;

    static GamePlayPhoneCall* Create(Platform::GameObject* parent, int siblingIndex);

    bool wasBaseInit = false;
    Platform::Handle<Platform::Image> imgBackground;
    Platform::Handle<Platform::Image> iconHangup;
    Platform::Handle<Platform::Image> iconAnswer;
    Platform::Vector3 baseLoc{};
    Platform::Vector3 baseScale{1, 1, 1};
    Platform::Vector3 baseIconHangupLoc{};
    Platform::Vector3 baseIconAnswerLoc{};
    Platform::Vector3 hiddenLoc{0, -2000, 0};
    Platform::Vector3 hiddenScale{0.5f, 0.5f, 0.5f};
    bool hidden = true;

    void CustomInit();
    void ShowPhoneInAnim();
    void HidePhoneOutAnim();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    // The icons back where the call starts, fully drawn.
    void ResetIcons();
    // The reduced-motion show: fades in place of every slide.
    void FadeInPlace();

    Platform::Sequence move_;
};

}  // namespace Quillora::GamePlay
