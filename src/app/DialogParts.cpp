/*
 * Finds the common parts of a message box by name, fills in its texts and plays its opening. Bind
 * comes first, since the other methods work on the handles it stores; each of them checks for
 * null, so calls on an unbound box do nothing.
 */
#include "app/DialogParts.h"

#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

bool DialogParts::Bind(Platform::GameObject& root, std::string_view ownerName) {
    panel = root.childCount() > 0 ? root.GetChild(0) : nullptr;
    if (!panel) {
        Platform::LogError(std::string(ownerName) + ": layout has no panel");
        return false;
    }
    // Both texts are looked up before either is tested, so one log line covers whichever is
    // missing. The handles already found stay set after a failure.
    auto* t = panel->Find("Title");
    auto* m = panel->Find("Message");
    title = t ? t->GetComponent<Platform::Text>() : nullptr;
    message = m ? m->GetComponent<Platform::Text>() : nullptr;
    if (!title || !message) {
        Platform::LogError(std::string(ownerName) + ": layout lacks Panel/Title or Panel/Message texts");
        return false;
    }
    return true;
}

// Null when the panel, the Buttons row, the named child or its Button component is missing;
// SetButtonLabel accepts that null.
Platform::Button* DialogParts::FindButton(std::string_view name) const {
    if (!panel) return nullptr;
    auto* row = panel->Find("Buttons");
    auto* go = row ? row->Find(name) : nullptr;
    return go ? go->GetComponent<Platform::Button>() : nullptr;
}

void DialogParts::SetButtonLabel(Platform::Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject()->Find("Label"))
        if (auto* t = label->GetComponent<Platform::Text>()) t->text = text;
}

void DialogParts::SetTexts(const std::string& titleText, const std::string& messageText) {
    if (title) title->text = titleText;
    if (message) message->text = messageText;
}

void DialogParts::PlayOpen() {
    if (!panel) return;
    // An earlier opening still running would go on writing the scale, so it is stopped before the
    // scale returns to zero.
    StopAnimations();
    panel->transform.localScale = {0, 0, 1};
    Platform::Tweens::Scale(panel.Get(), Platform::Vector3{1, 1, 1}, OPEN_DURATION).SetEase(Platform::Ease::Linear);
}

void DialogParts::StopAnimations() {
    if (panel) Platform::TweenManager::Instance().Kill(panel.Get(), false);
}

}  // namespace Quillora::UI
