#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Quillora::UI {

// The parts every message box of the game shares, found by name in its layout:
//   <root>            full-screen dimmed backdrop that swallows taps
//     Panel           the box itself (first child), scaled in when shown
//       Title, Message
//       Buttons/<name>/Label
struct DialogParts {
    static constexpr float OPEN_DURATION = 0.15f;

    Platform::Handle<Platform::GameObject> panel;
    Platform::Handle<Platform::Text> title;
    Platform::Handle<Platform::Text> message;

    // False (and logs which part is missing) when the layout lacks the panel or its texts.
    bool Bind(Platform::GameObject& root, std::string_view ownerName);
    Platform::Button* FindButton(std::string_view name) const;
    static void SetButtonLabel(Platform::Button* button, const std::string& text);

    void SetTexts(const std::string& titleText, const std::string& messageText);
    // The box grows from nothing to full size, linearly.
    void PlayOpen();
    void StopAnimations();
};

}  // namespace Quillora::UI
