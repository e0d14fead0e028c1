#pragma once

#include <array>
#include <string>

#include "platform/core/GameObject.h"

namespace Platform {
class AspectRatioFitter;
class CanvasGroup;
class HorizontalOrVerticalLayoutGroup;
class Image;
class InputField;
class Text;
}  // namespace Platform

namespace Quillora::TypeWriter {
class TextTypewriterEffect;
}

namespace Quillora::Helpers {
class TapAnimation;
}

namespace Quillora::GamePlay {

// One text bubble of the gameplay screen. `sizer` carries the whole text (invisible) so the
// bubble takes its final size at once, while `text` over it is revealed by the typewriter.
struct BubbleParts {
    Platform::Handle<Platform::GameObject> panel;
    Platform::Handle<Platform::CanvasGroup> group;
    Platform::Handle<Platform::Text> sizer;
    Platform::Handle<Platform::Text> text;
    Platform::Handle<TypeWriter::TextTypewriterEffect> typewriter;
    Platform::Handle<Platform::Image> namePlateBackground;  // none on the narrative panel
    Platform::Handle<Platform::Text> namePlateText;
    // The layout group that holds the text; the "me" and thoughts panels pad it on the left.
    Platform::Handle<Platform::HorizontalOrVerticalLayoutGroup> textLayout;
};

// The parts of the gameplay screen's layout, found by name once.
struct GamePlayScreenParts {
    static constexpr int ANSWER_BUTTONS = 8;

    BubbleParts narrative, npc, me, thoughts;
    // The voice mark on the name plate: the speaker is heard, not seen.
    Platform::Handle<Platform::GameObject> voiceTriangle;

    Platform::Handle<Platform::GameObject> answersPanel;
    Platform::Handle<Platform::CanvasGroup> answersGroup;
    std::array<Platform::Handle<Platform::GameObject>, ANSWER_BUTTONS> answerObj{};
    std::array<Platform::Handle<Platform::Text>, ANSWER_BUTTONS> answerObjText{};
    // The energy mark of a paid answer (hidden on a free one) and its number.
    std::array<Platform::Handle<Platform::GameObject>, ANSWER_BUTTONS> answerPrice{};
    std::array<Platform::Handle<Platform::Text>, ANSWER_BUTTONS> answerPriceText{};

    Platform::Handle<Platform::GameObject> inputPanel;
    Platform::Handle<Platform::CanvasGroup> inputGroup;
    Platform::Handle<Platform::InputField> inputField;
    Platform::Handle<Platform::Text> inputPlaceholder;
    Platform::Handle<Platform::Text> inputLabel;

    Platform::Handle<Platform::GameObject> eventImageHolder;
    Platform::Handle<Platform::GameObject> eventImageObj;
    Platform::Handle<Platform::Image> eventImage;
    Platform::Handle<Platform::GameObject> eventImageFrame;
    Platform::Handle<Platform::AspectRatioFitter> eventImageFitter;

    Platform::Handle<Platform::GameObject> topPanel;
    Platform::Handle<Platform::Text> topPanelText;
    Platform::Handle<Platform::GameObject> bottomDressUpButton;
    Platform::Handle<Platform::GameObject> dressUpButton;
    Platform::Handle<Helpers::TapAnimation> tapAnimation;
    // The hint's moving layer (the hand bobs inside it); optional.
    Platform::Handle<Platform::GameObject> tapHint;
    // The player's energy, always in sight during play (optional in a layout).
    Platform::Handle<Platform::Text> energyText;

    // Finds every part under `root`; `error` names the first one missing.
    bool Bind(Platform::GameObject& root, std::string& error);
};

}  // namespace Quillora::GamePlay
