/*
 * Holds the text being edited and mirrors it to a Text and a placeholder. Typing, Backspace and
 * Enter act only while the field has focus, and edits go through SetText, which limits the text,
 * refreshes the display and reports the change. Focus is shared with the event system: the field
 * asks for it, and OnFocusLost is where an edit ends and onEndEdit fires.
 */
#include "platform/ui/InputField.h"

#include "platform/gfx/TextUnits.h"
#include "platform/input/EventSystem.h"

namespace Platform {

std::string InputField::Limit(std::string s) const {
    if (lineType == LineType::SingleLine) std::erase_if(s, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit <= 0) return s;
    // Cut at a code point boundary so an emoji is never left half there.
    size_t pos = 0, units = 0;
    while (pos < s.size()) {
        size_t start = pos;
        char32_t cp = DecodeUtf8(s, pos);
        // Code points above 0xFFFF take two UTF-16 units: with a limit of 3, "ab" plus an emoji
        // would need 4, so only "ab" stays.
        size_t n = cp > 0xFFFF ? 2 : 1;
        if (units + n > static_cast<size_t>(characterLimit)) {
            s.resize(start);
            break;
        }
        units += n;
    }
    return s;
}

void InputField::SetText(std::string utf8) {
    std::string s = Limit(std::move(utf8));
    // Compared after limiting, so typing into a full field reports no change.
    if (s == text_) return;
    text_ = std::move(s);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string utf8) {
    text_ = Limit(std::move(utf8));
    Refresh();
}

void InputField::Refresh() {
    // Only the display is masked, one star per UTF-16 unit; text_ keeps the real value.
    if (Text* t = textComponent.Get())
        t->text = contentType == ContentType::Password ? std::string(Utf16Length(text_), '*') : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_) return;
    // focused_ is still false during this call, so an OnFocusLost arriving here would be ignored.
    EventSystem::current().SetFocus(this);
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EventSystem& es = EventSystem::current();
    // This branch relies on the event system calling OnFocusLost to end the edit.
    if (es.focused() == this) es.ClearFocus();
    else OnFocusLost();
}

void InputField::OnFocusLost() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Awake() {
    Selectable::Awake();
    Refresh();
}

void InputField::OnDisable() {
    // Ends the edit first, so a disabled field does not keep the focus.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update(float dt) { Selectable::Update(dt); }

void InputField::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

bool InputField::TakeFocus() {
    if (!isActiveAndEnabled() || !IsInteractable() || readOnly) return false;
    ActivateInputField();
    return true;
}

void InputField::TypeText(const char* utf8, size_t length) {
    if (!focused_ || readOnly || length == 0) return;
    std::string typed;
    typed.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Bytes from 0x80 up pass through, which keeps multi-byte UTF-8 characters whole.
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Control characters never enter the text; a new line only in multi-line fields.
        if (c < 0x20 && !(c == '\n' && lineType == LineType::MultiLineNewline)) continue;
        if (c == 0x7F) continue;
        typed.push_back(static_cast<char>(c));
    }
    if (typed.empty()) return;
    SetText(text_ + typed);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to remove one whole code point: for C3 A9 it
    // moves from A9 to C3 and drops both.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

void InputField::Submit() {
    if (!focused_) return;
    if (lineType == LineType::MultiLineNewline) {
        TypeText("\n", 1);
        return;
    }
    DeactivateInputField();
}

void InputField::RemapReferences(const ReferenceRemap& remap) {
    Selectable::RemapReferences(remap);
    // A further handle added to this class needs its own Fix here.
    remap.Fix(textComponent);
    remap.Fix(placeholder);
}

}  // namespace Platform
