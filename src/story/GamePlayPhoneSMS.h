#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"
#include "platform/tween/Sequence.h"
#include "scene/ChapterSMSResponse.h"
#include "scene/GamePlayScreenState.h"

namespace Platform {
class Image;
class ScrollRect;
class Text;
}  // namespace Platform

namespace Quillora::GamePlay {

class BaseGameWrapper;

// The phone of the text-message steps: it slides up over the scene, loads the conversation
// with the correspondent from the server and adds one bubble per step, incoming for the
// character and outgoing for the avatar. The gameplay screen decides when it comes and goes.
//
// Layout "GamePlayPhoneSMS":
//   <root>                                  the phone; its placement is the shown place
//     Screen/Header/HeaderText              the title
//     Screen/ScrollView                     ScrollRect over Screen/ScrollView/Container
//     Templates/IncomingSMS, OutgoingSMS    the bubble templates (under an inactive node)
// Positions are the root's anchored position; z is kept for the remembered places only.
class GamePlayPhoneSMS : public Platform::ComponentT<GamePlayPhoneSMS> {
public:
    static constexpr const char* LAYOUT_NAME = "GamePlayPhoneSMS";
    static constexpr float SLIDE_SECONDS = 1.0f;
    // With reduced motion the phone fades in and out in place instead of sliding.
    static constexpr float FADE_SECONDS = 0.4f;
    static constexpr float SCALE_START = 0.7f;
    static constexpr float SCALE_SECONDS = 0.5f;
    static constexpr float TAP_HINT_DELAY = 1.0f;
    static constexpr float SCROLL_DELAY = 0.1f;
    static constexpr float REBUILD_DELAY = 0.2f;
    static constexpr const char* INVOKE_SCROLL = "ScrollToBottom";
    static constexpr const char* INVOKE_REBUILD = "RebuildLayout";
    // Canvas units between the newest message and the answers below it.
    static constexpr float ANSWERS_GAP = 16.f;

    static inline Platform::Handle<GamePlayPhoneSMS> Instance;

    // Builds the phone from its layout under `parent` at `siblingIndex` (-1: on top), hidden.
    static GamePlayPhoneSMS* Create(Platform::GameObject* parent, int siblingIndex, BaseGameWrapper* wrapper);

    bool wasBaseInit = false;
    Platform::Vector3 baseLoc{};
    Platform::Vector3 baseScale{1, 1, 1};
    Platform::Vector3 hiddenLoc{0, -2000, 0};
    Platform::Vector3 hiddenScale{0.5f, 0.5f, 0.5f};
    bool hidden = true;
    Platform::Handle<Platform::Text> headerText;
    BaseGameWrapper* wrapper = nullptr;
    // Shows the gameplay screen's tap hint after `delay` seconds; set by the screen that drives the phone.
    std::function<void(float delay)> showTapHint;
    bool state_isWaitingForSMSHistory = false;
    Platform::Handle<Platform::ScrollRect> scrollRect;
    Platform::Handle<Platform::GameObject> container;
    Platform::Handle<Platform::GameObject> incomingSMSView;
    Platform::Handle<Platform::GameObject> outcomingSMSView;

    void CustomInit();
    void ShowPhoneInAnim(int npc_id);
    void HidePhoneOutAnim();
    void ClearMessagesContainer();
    // Routines for the gameplay screen to start (they wait for the history first).
    Platform::Routine SetupNPC(GamePlayScreenState state);
    Platform::Routine SetupMe(std::string headerText, std::string text);
    void UpdatePhoneMessagesFromServer(const ChapterSMSResponse::RootObject& response);

    // Bubbles in the conversation (those being destroyed not counted), oldest first.
    std::vector<Platform::GameObject*> Messages() const;
    void ScrollToBottom();
    void RebuildLayout();
    // Keeps the messages above `screenY` (screen pixels, y down) where the step's answers lie;
    // a negative value gives the phone its whole screen again.
    void KeepMessagesAbove(float screenY);
    // The contact's name in the header, with the avatar in the colour of the contact's gender.
    void SetContact(const std::string& name, bool male);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

    // The reader's text size: the messages shown and those to come scale by `factor` (1 = the
    // layout's size).
    void SetTextScale(float factor);

private:
    float textScale_ = 1.f;
    void FadeWithoutMotion(Platform::GameObject* go, float to);
    bool Bind();
    void SlideIn();
    void LoadHistory(int npc_id);
    Platform::GameObject* AddBubble(const Platform::Handle<Platform::GameObject>& templ, const std::string& text,
                                    const std::string& sender, Platform::Color senderColor);
    void ScheduleScrollAndRebuild();
    Platform::Color SenderColor(int code) const;
    // The theme's colour of a character's name plate, or the session's own when none is set.
    Platform::Color ThemeNameColor(bool male) const;
    Platform::Vector3 LocalPosition() const;
    void SetLocalPosition(Platform::Vector3 p);

    Platform::Sequence move_;
    bool bound_ = false;
    Platform::Handle<Platform::Image> headerAvatar_;
    // The message list's designed placement, and the room now kept free under it (local units).
    Platform::Vector2 scrollBasePos_{0, 0}, scrollBaseSize_{0, 0};
    float reservedBottom_ = 0.f;
};

}  // namespace Quillora::GamePlay
